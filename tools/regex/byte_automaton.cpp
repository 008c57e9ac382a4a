// The byte automaton's constructions: products for the set operations, the
// subset construction for concatenation and star, minimisation so that equal
// sets come out as equal tables, and the readable shortest member.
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

void checkBudget(std::size_t states)
{
    if (states > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
}

// Bytes that every state sends to the same place, as one class each; the
// minimisation then looks at one byte per class. Refined state by state:
// two bytes stay together while every state so far sends them alike.
void byteClasses(const std::vector<State>& table, std::size_t states, std::vector<int>& representatives)
{
    std::vector<std::uint64_t> classOf(256, 0);
    std::unordered_map<std::uint64_t, std::uint64_t> ids;
    for (std::size_t s = 0; s < states; ++s) {
        ids.clear();
        for (int b = 0; b < 256; ++b) {
            const std::uint64_t key = (classOf[b] << 32) | table[s * 256 + b];
            classOf[b] = ids.emplace(key, ids.size()).first->second;
        }
        if (ids.size() == 256) break;
    }
    std::unordered_map<std::uint64_t, int> seen;
    representatives.clear();
    for (int b = 0; b < 256; ++b) {
        if (seen.emplace(classOf[b], b).second) representatives.push_back(b);
    }
}

// Hopcroft's refinement: the coarsest partition of the states that keeps
// accepting and other states apart and in which the states of a block go,
// on every byte class, to one block. Blocks are ranges of `order`; a split
// moves the states that lead into the splitter to the front of their block.
// Returns the block of every state and sets `blocks` to their number.
std::vector<State> coarsestBlocks(const std::vector<State>& table, const std::vector<char>& accepting,
                                  const std::vector<int>& representatives, std::size_t& blocks)
{
    const std::size_t states = accepting.size();
    const std::size_t classes = representatives.size();
    // Predecessors by class and target, as one array with offsets.
    std::vector<std::uint32_t> offset(classes * states + 1, 0);
    for (std::size_t c = 0; c < classes; ++c) {
        for (std::size_t s = 0; s < states; ++s) ++offset[c * states + table[s * 256 + representatives[c]] + 1];
    }
    for (std::size_t i = 1; i < offset.size(); ++i) offset[i] += offset[i - 1];
    std::vector<State> from(classes * states);
    {
        std::vector<std::uint32_t> fill(offset.begin(), offset.end() - 1);
        for (std::size_t c = 0; c < classes; ++c) {
            for (std::size_t s = 0; s < states; ++s) {
                from[fill[c * states + table[s * 256 + representatives[c]]]++] = static_cast<State>(s);
            }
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

}  // namespace

ByteAutomaton::ByteAutomaton() : table_(256, 0), accepting_(1, 0) {}

ByteAutomaton ByteAutomaton::fromTable(std::vector<State> table, std::vector<char> accepting)
{
    // Keep the states reachable from the start, in the order first reached.
    const std::size_t count = accepting.size();
    std::vector<State> renumber(count, ~0u);
    std::vector<State> order{0};
    renumber[0] = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (int b = 0; b < 256; ++b) {
            const State to = table[order[i] * 256u + b];
            if (renumber[to] == ~0u) {
                renumber[to] = static_cast<State>(order.size());
                order.push_back(to);
            }
        }
    }
    const std::size_t states = order.size();
    std::vector<State> reached(states * 256);
    std::vector<char> reachedAccepting(states);
    for (std::size_t s = 0; s < states; ++s) {
        reachedAccepting[s] = accepting[order[s]];
        for (int b = 0; b < 256; ++b) reached[s * 256 + b] = renumber[table[order[s] * 256u + b]];
    }

    std::vector<int> representatives;
    byteClasses(reached, states, representatives);
    std::size_t blocks = 0;
    const std::vector<State> block = coarsestBlocks(reached, reachedAccepting, representatives, blocks);

    // Number the blocks so that the start's block is 0.
    std::vector<State> blockId(blocks, ~0u);
    State assigned = 0;
    blockId[block[0]] = assigned++;
    for (std::size_t s = 0; s < states; ++s) {
        if (blockId[block[s]] == ~0u) blockId[block[s]] = assigned++;
    }
    ByteAutomaton result;
    result.table_.assign(blocks * 256, 0);
    result.accepting_.assign(blocks, 0);
    for (std::size_t s = 0; s < states; ++s) {
        const State id = blockId[block[s]];
        result.accepting_[id] = reachedAccepting[s];
        for (int b = 0; b < 256; ++b) result.table_[id * 256u + b] = blockId[block[reached[s * 256 + b]]];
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
    std::unordered_map<std::uint64_t, State> ids;
    std::vector<std::pair<State, State>> pairs;
    auto idOf = [&](State x, State y) {
        const std::uint64_t key = (static_cast<std::uint64_t>(x) << 32) | y;
        auto [it, added] = ids.emplace(key, static_cast<State>(pairs.size()));
        if (added) {
            pairs.emplace_back(x, y);
            checkBudget(pairs.size());
        }
        return it->second;
    };
    idOf(a.start(), b.start());
    std::vector<State> table;
    std::vector<char> accepting;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto [x, y] = pairs[i];
        accepting.push_back(keep(a.isAccepting(x), b.isAccepting(y)) ? 1 : 0);
        for (int c = 0; c < 256; ++c) {
            table.push_back(idOf(a.next(x, static_cast<unsigned char>(c)), b.next(y, static_cast<unsigned char>(c))));
        }
    }
    return ByteAutomaton::fromTable(std::move(table), std::move(accepting));
}

// The subset construction over sets of numbered states: `step` maps a state
// and a byte to a state, `close` adds what a set reaches without a byte,
// `accepts` judges a set.
template <typename Step, typename Close, typename Accepts>
ByteAutomaton determinize(std::vector<std::uint32_t> start, Step step, Close close, Accepts accepts)
{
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
        for (int c = 0; c < 256; ++c) {
            std::vector<std::uint32_t> next;
            for (std::uint32_t s : current) step(s, static_cast<unsigned char>(c), next);
            table.push_back(idOf(std::move(next)));
        }
    }
    return ByteAutomaton::fromTable(std::move(table), std::move(accepting));
}

}  // namespace

bool ByteAutomaton::intersects(const ByteAutomaton& a, const ByteAutomaton& b)
{
    std::unordered_map<std::uint64_t, char> seen;
    std::vector<std::pair<State, State>> todo{{a.start(), b.start()}};
    seen.emplace((static_cast<std::uint64_t>(a.start()) << 32) | b.start(), 1);
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        if (a.isAccepting(x) && b.isAccepting(y)) return true;
        for (int c = 0; c < 256; ++c) {
            const State nx = a.next(x, static_cast<unsigned char>(c));
            const State ny = b.next(y, static_cast<unsigned char>(c));
            if (seen.emplace((static_cast<std::uint64_t>(nx) << 32) | ny, 1).second) todo.emplace_back(nx, ny);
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
        {first.start()},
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
        {fresh, body.start()},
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
    // A counter of bytes read, stuck one past `length`.
    const std::size_t counters = length + 2;
    checkBudget(counters);
    std::vector<State> table(counters * 256);
    std::vector<char> accepting(counters, 1);
    for (std::size_t i = 0; i < counters; ++i) {
        const State next = static_cast<State>(std::min(i + 1, counters - 1));
        std::fill(table.begin() + static_cast<std::ptrdiff_t>(i * 256),
                  table.begin() + static_cast<std::ptrdiff_t>(i * 256 + 256), next);
    }
    accepting[counters - 1] = 0;
    ByteAutomaton counter;
    counter.table_ = std::move(table);
    counter.accepting_ = std::move(accepting);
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
        for (int b = 0; b < 256; ++b) {
            const State to = next(s, static_cast<unsigned char>(b));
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

std::optional<std::string> ByteAutomaton::shortestMember() const
{
    return shortestMemberFrom(start());
}

std::optional<std::string> ByteAutomaton::shortestMemberFrom(State from) const
{
    // Breadth first, bytes in readable order: the first path to reach a
    // state is the shortest and, among the shortest, the most readable.
    const std::size_t n = stateCount();
    std::vector<State> parent(n, ~0u);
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
        for (unsigned char b : readableByteOrder()) {
            const State to = next(s, b);
            if (parent[to] == ~0u) {
                parent[to] = s;
                via[to] = b;
                queue.push_back(to);
            }
        }
    }
    return std::nullopt;
}
