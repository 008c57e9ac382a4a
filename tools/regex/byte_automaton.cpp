// The byte automaton's constructions: products for the set operations, the
// subset construction for concatenation and star, each over the classes of
// bytes its operands tell apart; minimisation, which also merges the classes
// that every state treats alike, so that equal sets come out as equal tables;
// and the readable shortest member.
#include "byte_automaton.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

AutomatonOverBudget::AutomatonOverBudget()
    : std::runtime_error("the automaton would need more than " + std::to_string(AUTOMATON_STATE_BUDGET) + " states")
{
}

namespace {

using State = ByteAutomaton::State;

constexpr State NO_STATE = ~State(0);

void checkBudget(std::size_t states)
{
    if (states > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
}

// A hash of each column of a table of `columns` entries per state.
std::vector<std::uint64_t> columnHashes(const std::vector<State>& table, std::size_t columns, std::size_t states)
{
    std::vector<std::uint64_t> hash(columns, 0);
    for (std::size_t s = 0; s < states; ++s) {
        for (std::size_t c = 0; c < columns; ++c) hash[c] = hash[c] * 0x100000001B3u + table[s * columns + c] + 1;
    }
    return hash;
}

bool sameColumn(const std::vector<State>& table, std::size_t columns, std::size_t states, std::size_t c, std::size_t d)
{
    for (std::size_t s = 0; s < states; ++s) {
        if (table[s * columns + c] != table[s * columns + d]) return false;
    }
    return true;
}

// The bytes of `classes` whose columns in `table` are equal put in one class;
// `kept` gets the old class that stands for each new one.
ByteClasses mergedClasses(const ByteClasses& classes, const std::vector<State>& table, std::size_t states,
                          std::vector<std::size_t>& kept)
{
    const std::size_t columns = classes.count;
    const std::vector<std::uint64_t> hash = columnHashes(table, columns, states);
    std::vector<int> merged(columns, -1);
    ByteClasses result;
    kept.clear();
    // Bytes in rising order, so that the new classes are numbered by their lowest byte.
    for (unsigned b = 0; b < 256; ++b) {
        const std::size_t c = classes.classOf[b];
        if (merged[c] < 0) {
            for (std::size_t k = 0; k < kept.size() && merged[c] < 0; ++k) {
                if (hash[kept[k]] == hash[c] && sameColumn(table, columns, states, kept[k], c)) merged[c] = static_cast<int>(k);
            }
            if (merged[c] < 0) {
                merged[c] = static_cast<int>(kept.size());
                kept.push_back(c);
            }
        }
        result.classOf[b] = static_cast<unsigned char>(merged[c]);
    }
    result.count = kept.size();
    return result;
}

// Hopcroft's refinement: the coarsest partition of the states that keeps
// accepting and other states apart and in which the states of a block go,
// on every byte class, to one block. Blocks are ranges of `order`; a split
// moves the states that lead into the splitter to the front of their block.
// Returns the block of every state and sets `blocks` to their number.
std::vector<State> coarsestBlocks(const std::vector<State>& table, std::size_t classes,
                                  const std::vector<char>& accepting, std::size_t& blocks)
{
    const std::size_t states = accepting.size();
    // Predecessors by class and target, as one array with offsets.
    std::vector<std::uint32_t> offset(classes * states + 1, 0);
    for (std::size_t s = 0; s < states; ++s) {
        for (std::size_t c = 0; c < classes; ++c) ++offset[c * states + table[s * classes + c] + 1];
    }
    for (std::size_t i = 1; i < offset.size(); ++i) offset[i] += offset[i - 1];
    std::vector<State> from(classes * states);
    {
        std::vector<std::uint32_t> fill(offset.begin(), offset.end() - 1);
        for (std::size_t s = 0; s < states; ++s) {
            for (std::size_t c = 0; c < classes; ++c) from[fill[c * states + table[s * classes + c]]++] = static_cast<State>(s);
        }
    }

    std::vector<State> order(states), at(states), block(states);
    std::vector<std::size_t> first, end, marked;
    // The accepting states first, then the others.
    std::size_t n = 0;
    for (int pass = 1; pass >= 0; --pass) {
        const std::size_t start = n;
        for (std::size_t s = 0; s < states; ++s) {
            if ((accepting[s] != 0) != (pass == 1)) continue;
            order[n] = static_cast<State>(s);
            at[s] = static_cast<State>(n);
            block[s] = static_cast<State>(first.size());
            ++n;
        }
        if (n > start) {
            first.push_back(start);
            end.push_back(n);
            marked.push_back(start);
        }
    }
    std::vector<State> work;
    for (std::size_t b = 0; b < first.size(); ++b) work.push_back(static_cast<State>(b));

    std::vector<State> touched, splitter;
    while (!work.empty()) {
        const State a = work.back();
        work.pop_back();
        splitter.assign(order.begin() + first[a], order.begin() + end[a]);
        for (std::size_t c = 0; c < classes; ++c) {
            touched.clear();
            for (State t : splitter) {
                for (std::uint32_t i = offset[c * states + t]; i < offset[c * states + t + 1]; ++i) {
                    const State s = from[i];
                    const State b = block[s];
                    const std::size_t to = marked[b];
                    if (at[s] < to) continue;  // already moved to the front
                    if (to == first[b]) touched.push_back(b);
                    const State other = order[to];
                    std::swap(order[at[s]], order[to]);
                    at[other] = at[s];
                    at[s] = static_cast<State>(to);
                    ++marked[b];
                }
            }
            for (State b : touched) {
                if (marked[b] == end[b]) {
                    marked[b] = first[b];
                    continue;
                }
                // The smaller part becomes the new block.
                const State fresh = static_cast<State>(first.size());
                const bool frontSmaller = marked[b] - first[b] <= end[b] - marked[b];
                if (frontSmaller) {
                    first.push_back(first[b]);
                    end.push_back(marked[b]);
                    first[b] = marked[b];
                } else {
                    first.push_back(marked[b]);
                    end.push_back(end[b]);
                    end[b] = marked[b];
                }
                marked[b] = first[b];
                marked.push_back(first[fresh]);
                for (std::size_t i = first[fresh]; i < end[fresh]; ++i) block[order[i]] = fresh;
                // Whether or not the old block still waits to split others,
                // the smaller part is enough beside it.
                work.push_back(fresh);
            }
        }
    }
    blocks = first.size();
    return block;
}

// Numbers for pairs of states of two automata: a flat array where the pairs
// are few enough, a hash table beyond.
class PairNumbers {
public:
    PairNumbers(std::size_t firstStates, std::size_t secondStates) : secondStates_(secondStates)
    {
        if (firstStates * secondStates <= FLAT_PAIRS) flat_.assign(firstStates * secondStates, NO_STATE);
    }

    // The number of (x, y), given `fresh` when it had none; true when it had.
    std::pair<State, bool> find(State x, State y, State fresh)
    {
        if (!flat_.empty()) {
            State& n = flat_[static_cast<std::size_t>(x) * secondStates_ + y];
            if (n != NO_STATE) return {n, true};
            n = fresh;
            return {fresh, false};
        }
        const auto [it, added] = hashed_.emplace((static_cast<std::uint64_t>(x) << 32) | y, fresh);
        return {it->second, !added};
    }

private:
    static constexpr std::size_t FLAT_PAIRS = 1u << 16;
    std::size_t secondStates_;
    std::vector<State> flat_;
    std::unordered_map<std::uint64_t, State> hashed_;
};

// For each class of `joint`, the class of `classes` its bytes are in.
std::vector<std::size_t> classesWithin(const ByteClasses& joint, const ByteClasses& classes)
{
    std::vector<std::size_t> within;
    for (const unsigned char b : joint.lowestBytes()) within.push_back(classes.classOf[b]);
    return within;
}

}  // namespace

ByteAutomaton::ByteAutomaton() : table_(1, 0), accepting_(1, 0) {}

ByteAutomaton ByteAutomaton::fromTable(std::vector<State> table, std::vector<char> accepting)
{
    // Bytes with equal columns are one class from the start.
    ByteClasses bytes;
    bytes.count = 256;
    for (unsigned b = 0; b < 256; ++b) bytes.classOf[b] = static_cast<unsigned char>(b);
    std::vector<std::size_t> kept;
    const ByteClasses classes = mergedClasses(bytes, table, accepting.size(), kept);
    std::vector<State> byClass;
    byClass.reserve(accepting.size() * kept.size());
    for (std::size_t s = 0; s < accepting.size(); ++s) {
        for (const std::size_t b : kept) byClass.push_back(table[s * 256 + b]);
    }
    return fromClassTable(classes, std::move(byClass), std::move(accepting));
}

ByteAutomaton ByteAutomaton::fromClassTable(const ByteClasses& classes, std::vector<State> table,
                                            std::vector<char> accepting)
{
    const std::size_t columns = classes.count;
    // Keep the states reachable from the start, in the order first reached.
    std::vector<State> renumber(accepting.size(), NO_STATE);
    std::vector<State> order{0};
    renumber[0] = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t c = 0; c < columns; ++c) {
            const State to = table[order[i] * columns + c];
            if (renumber[to] == NO_STATE) {
                renumber[to] = static_cast<State>(order.size());
                order.push_back(to);
            }
        }
    }
    const std::size_t states = order.size();
    std::vector<State> reached(states * columns);
    std::vector<char> reachedAccepting(states);
    for (std::size_t s = 0; s < states; ++s) {
        reachedAccepting[s] = accepting[order[s]];
        for (std::size_t c = 0; c < columns; ++c) reached[s * columns + c] = renumber[table[order[s] * columns + c]];
    }

    std::size_t blocks = 0;
    const std::vector<State> block = coarsestBlocks(reached, columns, reachedAccepting, blocks);
    std::vector<State> minimal(blocks * columns);
    std::vector<char> minimalAccepting(blocks);
    for (std::size_t s = 0; s < states; ++s) {
        minimalAccepting[block[s]] = reachedAccepting[s];
        for (std::size_t c = 0; c < columns; ++c) minimal[block[s] * columns + c] = block[reached[s * columns + c]];
    }

    // The coarsest classes of the minimal table, and its states numbered
    // breadth first from the start, classes in order: one set, one table.
    ByteAutomaton result;
    std::vector<std::size_t> kept;
    result.classes_ = mergedClasses(classes, minimal, blocks, kept);
    std::vector<State> id(blocks, NO_STATE);
    std::vector<State> byId{block[0]};
    id[block[0]] = 0;
    for (std::size_t i = 0; i < byId.size(); ++i) {
        for (const std::size_t c : kept) {
            const State to = minimal[byId[i] * columns + c];
            if (id[to] == NO_STATE) {
                id[to] = static_cast<State>(byId.size());
                byId.push_back(to);
            }
        }
    }
    result.table_.resize(blocks * kept.size());
    result.accepting_.resize(blocks);
    for (std::size_t i = 0; i < blocks; ++i) {
        result.accepting_[i] = minimalAccepting[byId[i]];
        for (std::size_t k = 0; k < kept.size(); ++k) result.table_[i * kept.size() + k] = id[minimal[byId[i] * columns + kept[k]]];
    }
    return result;
}

ByteAutomaton ByteAutomaton::nothing() { return ByteAutomaton(); }

ByteAutomaton ByteAutomaton::anyText()
{
    ByteAutomaton result;
    result.accepting_[0] = 1;
    return result;
}

ByteAutomaton ByteAutomaton::emptyText()
{
    std::vector<State> table(2 * 256, 1);
    return fromTable(std::move(table), {1, 0});
}

ByteAutomaton ByteAutomaton::oneByte(const ByteSet& bytes)
{
    std::vector<State> table(3 * 256, 2);
    for (int b = 0; b < 256; ++b) {
        if (bytes.test(b)) table[b] = 1;
    }
    return fromTable(std::move(table), {0, 1, 0});
}

ByteAutomaton ByteAutomaton::literal(const std::string& text)
{
    const std::size_t n = text.size();
    const State dead = static_cast<State>(n + 1);
    std::vector<State> table((n + 2) * 256, dead);
    for (std::size_t i = 0; i < n; ++i) table[i * 256 + static_cast<unsigned char>(text[i])] = static_cast<State>(i + 1);
    std::vector<char> accepting(n + 2, 0);
    accepting[n] = 1;
    return fromTable(std::move(table), std::move(accepting));
}

namespace {

// The product of two automata, accepting by `keep(a accepts, b accepts)`.
template <typename Keep>
ByteAutomaton product(const ByteAutomaton& a, const ByteAutomaton& b, Keep keep)
{
    const ByteClasses joint = commonRefinement(a.byteClasses(), b.byteClasses());
    const std::vector<std::size_t> inA = classesWithin(joint, a.byteClasses());
    const std::vector<std::size_t> inB = classesWithin(joint, b.byteClasses());
    PairNumbers ids(a.stateCount(), b.stateCount());
    std::vector<std::pair<State, State>> pairs;
    auto idOf = [&](State x, State y) {
        const auto [id, known] = ids.find(x, y, static_cast<State>(pairs.size()));
        if (!known) {
            pairs.emplace_back(x, y);
            checkBudget(pairs.size());
        }
        return id;
    };
    idOf(a.start(), b.start());
    std::vector<State> table;
    std::vector<char> accepting;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [x, y] = pairs[i];
        accepting.push_back(keep(a.isAccepting(x), b.isAccepting(y)) ? 1 : 0);
        for (std::size_t c = 0; c < joint.count; ++c) table.push_back(idOf(a.nextInClass(x, inA[c]), b.nextInClass(y, inB[c])));
    }
    return ByteAutomaton::fromClassTable(joint, std::move(table), std::move(accepting));
}

// The subset construction over sets of numbered states: `step` maps a state
// and a byte to a state, `close` adds what a set reaches without a byte,
// `accepts` judges a set. `classes` holds every byte that `step` treats
// alike in one class; the step takes the class's lowest byte.
template <typename Step, typename Close, typename Accepts>
ByteAutomaton determinize(const ByteClasses& classes, std::vector<std::uint32_t> start, Step step, Close close,
                          Accepts accepts)
{
    const std::vector<unsigned char> lowest = classes.lowestBytes();
    std::map<std::vector<std::uint32_t>, State> ids;
    std::vector<std::vector<std::uint32_t>> sets;
    auto idOf = [&](std::vector<std::uint32_t> set) {
        close(set);
        std::sort(set.begin(), set.end());
        set.erase(std::unique(set.begin(), set.end()), set.end());
        auto [it, added] = ids.emplace(set, static_cast<State>(sets.size()));
        if (added) {
            sets.push_back(std::move(set));
            checkBudget(sets.size());
        }
        return it->second;
    };
    idOf(std::move(start));
    std::vector<State> table;
    std::vector<char> accepting;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        const std::vector<std::uint32_t> current = sets[i];
        accepting.push_back(accepts(current) ? 1 : 0);
        for (const unsigned char byte : lowest) {
            std::vector<std::uint32_t> next;
            for (std::uint32_t s : current) step(s, byte, next);
            table.push_back(idOf(std::move(next)));
        }
    }
    return ByteAutomaton::fromClassTable(classes, std::move(table), std::move(accepting));
}

}  // namespace

bool ByteAutomaton::intersects(const ByteAutomaton& a, const ByteAutomaton& b)
{
    const ByteClasses joint = commonRefinement(a.byteClasses(), b.byteClasses());
    const std::vector<std::size_t> inA = classesWithin(joint, a.byteClasses());
    const std::vector<std::size_t> inB = classesWithin(joint, b.byteClasses());
    PairNumbers seen(a.stateCount(), b.stateCount());
    std::vector<std::pair<State, State>> todo{{a.start(), b.start()}};
    seen.find(a.start(), b.start(), 0);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (a.isAccepting(x) && b.isAccepting(y)) return true;
        for (std::size_t c = 0; c < joint.count; ++c) {
            const State nx = a.nextInClass(x, inA[c]);
            const State ny = b.nextInClass(y, inB[c]);
            if (!seen.find(nx, ny, 0).second) todo.emplace_back(nx, ny);
        }
    }
    return false;
}

ByteAutomaton ByteAutomaton::intersect(const ByteAutomaton& a, const ByteAutomaton& b)
{
    return product(a, b, [](bool x, bool y) { return x && y; });
}

ByteAutomaton ByteAutomaton::unite(const ByteAutomaton& a, const ByteAutomaton& b)
{
    return product(a, b, [](bool x, bool y) { return x || y; });
}

ByteAutomaton ByteAutomaton::minus(const ByteAutomaton& a, const ByteAutomaton& b)
{
    return product(a, b, [](bool x, bool y) { return x && !y; });
}

ByteAutomaton ByteAutomaton::complement(const ByteAutomaton& a)
{
    ByteAutomaton result = a;
    for (char& accepting : result.accepting_) accepting = !accepting;
    return result;
}

ByteAutomaton ByteAutomaton::concat(const ByteAutomaton& first, const ByteAutomaton& second)
{
    // States of `first` keep their numbers; those of `second` follow.
    const std::uint32_t offset = static_cast<std::uint32_t>(first.stateCount());
    return determinize(
        commonRefinement(first.byteClasses(), second.byteClasses()), {first.start()},
        [&](std::uint32_t s, unsigned char c, std::vector<std::uint32_t>& out) {
            out.push_back(s < offset ? first.next(s, c) : offset + second.next(s - offset, c));
        },
        [&](std::vector<std::uint32_t>& set) {
            const std::size_t n = set.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (set[i] < offset && first.isAccepting(set[i])) {
                    set.push_back(offset + second.start());
                    break;
                }
            }
        },
        [&](const std::vector<std::uint32_t>& set) {
            return std::any_of(set.begin(), set.end(),
                               [&](std::uint32_t s) { return s >= offset && second.isAccepting(s - offset); });
        });
}

ByteAutomaton ByteAutomaton::star(const ByteAutomaton& body)
{
    // `fresh` stands for the empty text, which the star always holds.
    const std::uint32_t fresh = static_cast<std::uint32_t>(body.stateCount());
    return determinize(
        body.byteClasses(), {fresh, body.start()},
        [&](std::uint32_t s, unsigned char c, std::vector<std::uint32_t>& out) {
            if (s != fresh) out.push_back(body.next(s, c));
        },
        [&](std::vector<std::uint32_t>& set) {
            const std::size_t n = set.size();
            for (std::size_t i = 0; i < n; ++i) {
                if (set[i] != fresh && body.isAccepting(set[i])) {
                    set.push_back(body.start());
                    break;
                }
            }
        },
        [&](const std::vector<std::uint32_t>& set) {
            return std::any_of(set.begin(), set.end(),
                               [&](std::uint32_t s) { return s == fresh || body.isAccepting(s); });
        });
}

ByteAutomaton ByteAutomaton::upToLength(const ByteAutomaton& a, std::size_t length)
{
    // A counter of bytes read, stuck one past `length`: every byte is alike.
    const std::size_t counters = length + 2;
    checkBudget(counters);
    ByteAutomaton counter;
    counter.table_.resize(counters);
    counter.accepting_.assign(counters, 1);
    for (std::size_t i = 0; i < counters; ++i) counter.table_[i] = static_cast<State>(std::min(i + 1, counters - 1));
    counter.accepting_[counters - 1] = 0;
    return intersect(a, counter);
}

bool ByteAutomaton::isEmpty() const
{
    std::vector<char> seen(stateCount(), 0);
    std::vector<State> todo{start()};
    seen[start()] = 1;
    while (!todo.empty()) {
        const State s = todo.back();
        todo.pop_back();
        if (isAccepting(s)) return false;
        for (std::size_t c = 0; c < classes_.count; ++c) {
            const State to = nextInClass(s, c);
            if (!seen[to]) {
                seen[to] = 1;
                todo.push_back(to);
            }
        }
    }
    return true;
}

bool ByteAutomaton::accepts(const std::string& text) const
{
    State s = start();
    for (char c : text) s = next(s, static_cast<unsigned char>(c));
    return isAccepting(s);
}

const std::vector<unsigned char>& readableByteOrder()
{
    static const std::vector<unsigned char> order = [] {
        std::vector<unsigned char> bytes;
        for (int c = 'a'; c <= 'z'; ++c) bytes.push_back(static_cast<unsigned char>(c));
        for (int c = '0'; c <= '9'; ++c) bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back('.');
        bytes.push_back('-');
        for (int c = 0x21; c < 0x7F; ++c) {
            if (std::find(bytes.begin(), bytes.end(), c) == bytes.end()) bytes.push_back(static_cast<unsigned char>(c));
        }
        bytes.push_back(' ');
        for (int c = 0; c < 256; ++c) {
            if (std::find(bytes.begin(), bytes.end(), c) == bytes.end()) bytes.push_back(static_cast<unsigned char>(c));
        }
        return bytes;
    }();
    return order;
}

std::vector<std::pair<std::size_t, unsigned char>> classesByReadability(const ByteClasses& classes)
{
    std::vector<std::pair<std::size_t, unsigned char>> ordered;
    std::vector<char> seen(classes.count, 0);
    for (const unsigned char b : readableByteOrder()) {
        const std::size_t c = classes.classOf[b];
        if (seen[c]) continue;
        seen[c] = 1;
        ordered.emplace_back(c, b);
    }
    return ordered;
}

std::optional<std::string> ByteAutomaton::shortestMember() const
{
    return shortestMemberFrom(start());
}

std::optional<std::string> ByteAutomaton::shortestMemberFrom(State from) const
{
    // Breadth first, classes in the order of their most readable byte: the
    // first path to reach a state is the shortest and, among the shortest,
    // the most readable.
    const std::vector<std::pair<std::size_t, unsigned char>> ordered = classesByReadability(classes_);
    const std::size_t n = stateCount();
    std::vector<State> parent(n, NO_STATE);
    std::vector<unsigned char> via(n, 0);
    std::deque<State> queue{from};
    parent[from] = from;
    while (!queue.empty()) {
        const State s = queue.front();
        queue.pop_front();
        if (isAccepting(s)) {
            std::string text;
            for (State at = s; at != from; at = parent[at]) text.push_back(static_cast<char>(via[at]));
            std::reverse(text.begin(), text.end());
            return text;
        }
        for (const auto& [c, b] : ordered) {
            const State to = nextInClass(s, c);
            if (parent[to] == NO_STATE) {
                parent[to] = s;
                via[to] = b;
                queue.push_back(to);
            }
        }
    }
    return std::nullopt;
}
