// Byte classes: the 256 byte values cut into groups that an automaton (or
// several) treats alike, so that a construction takes one step per group
// instead of one per byte. An office's pattern sees a few dozen groups.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

struct ByteClasses {
    // Each byte's class; classes are numbered in the order of their lowest
    // byte, so that one cut of the bytes is always written the same way.
    std::array<unsigned char, 256> classOf{};
    std::size_t count = 1;

    bool operator==(const ByteClasses& other) const { return count == other.count && classOf == other.classOf; }

    // The lowest byte of each class, by class.
    std::vector<unsigned char> lowestBytes() const;
};

// The classes that keep apart every two bytes that `a` or `b` keeps apart.
ByteClasses commonRefinement(const ByteClasses& a, const ByteClasses& b);
