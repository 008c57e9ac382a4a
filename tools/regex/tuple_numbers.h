// Numbers for tuples of states met in a walk or a construction over several
// automata (or over the fields of a scan), in the order met: each tuple is
// stored once in one flat array and found again by its hash, without an
// allocation per tuple.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

class TupleNumbers {
public:
    using Value = std::uint32_t;

    // Every tuple has `width` values.
    explicit TupleNumbers(std::size_t width) : width_(width), slots_(64, 0) {}

    std::size_t size() const { return count_; }
    // Tuple number `n`; the pointer holds until the next add().
    const Value* tuple(std::size_t n) const { return values_.data() + n * width_; }

    // The number of `tuple`, and whether it was met before: a new tuple
    // gets number size() - 1.
    std::pair<std::size_t, bool> add(const Value* tuple)
    {
        if (2 * (count_ + 1) > slots_.size()) grow();
        std::size_t slot = hashOf(tuple) & (slots_.size() - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
            const std::size_t n = slots_[slot] - 1;
            if (std::equal(tuple, tuple + width_, this->tuple(n))) return {n, true};
        }
        values_.insert(values_.end(), tuple, tuple + width_);
        slots_[slot] = static_cast<std::uint32_t>(++count_);
        return {count_ - 1, false};
    }

private:
    std::size_t hashOf(const Value* tuple) const
    {
        std::uint64_t h = 0xCBF29CE484222325u;
        for (std::size_t k = 0; k < width_; ++k) h = (h ^ tuple[k]) * 0x100000001B3u;
        return static_cast<std::size_t>(h ^ (h >> 29));
    }

    void grow()
    {
        std::vector<std::uint32_t> wider(slots_.size() * 2, 0);
        wider.swap(slots_);
        for (std::size_t n = 0; n < count_; ++n) {
            std::size_t slot = hashOf(tuple(n)) & (slots_.size() - 1);
            while (slots_[slot] != 0) slot = (slot + 1) & (slots_.size() - 1);
            slots_[slot] = static_cast<std::uint32_t>(n + 1);
        }
    }

    std::size_t width_;
    std::size_t count_ = 0;
    std::vector<Value> values_;
    std::vector<std::uint32_t> slots_;  // a tuple's number + 1, or 0 for none
};
