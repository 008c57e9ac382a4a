// Finds an entry the library gives up on. A backtracking search explodes
// where the pattern's automaton can go from a place back to the same place
// in two different ways over the same text w: each repetition of w doubles
// the ways left to try when the match fails at the end. The two ways are
// looked for in the product of the automaton with itself (two walkers that
// start together, part at a choice, read the same bytes and meet again);
// the entry is a way in, w repeated, and a byte that makes the match fail.
// Only an entry on which the engine really gives up is returned.
#include "gives_up.h"

#include <deque>
#include <exception>
#include <vector>

#include "byte_automaton.h"
#include "pattern_label.h"
#include "pattern_nfa.h"

namespace {

// Larger automata are left alone: the product grows with the square.
constexpr std::size_t NODE_LIMIT = 400;

struct Edge {
    bool byte;  // reads one byte of nfa.sets[set]; else a move without a byte
    int set;
    int to;
};

std::vector<std::vector<Edge>> edgesOf(const PatternNfa& nfa)
{
    std::vector<std::vector<Edge>> edges(nfa.nodes.size());
    for (std::size_t n = 0; n < nfa.nodes.size(); ++n) {
        const PatternNfa::Node& node = nfa.nodes[n];
        if (node.set >= 0) edges[n].push_back({true, node.set, node.byteTo});
        // Conditions are left out: they can only remove ways, and the
        // engine has the last word on the entry.
        for (const PatternNfa::Move& move : node.moves) edges[n].push_back({false, -1, move.to});
    }
    return edges;
}

int readableByte(const ByteSet& bytes)
{
    for (unsigned char b : readableByteOrder()) {
        if (bytes.test(b)) return b;
    }
    return -1;
}

// The most readable shortest text that leads from the start to `target`.
std::optional<std::string> wayIn(const PatternNfa& nfa, const std::vector<std::vector<Edge>>& edges, int target)
{
    const std::size_t n = nfa.nodes.size();
    std::vector<int> distance(n, -1), parent(n, -1), via(n, -1);
    std::deque<int> queue{nfa.start};
    distance[nfa.start] = 0;
    std::vector<char> done(n, 0);
    while (!queue.empty()) {
        const int at = queue.front();
        queue.pop_front();
        if (done[at]) continue;
        done[at] = 1;
        if (at == target) break;
        for (const Edge& e : edges[at]) {
            const int cost = e.byte ? 1 : 0;
            const int byte = e.byte ? readableByte(nfa.sets[e.set]) : -1;
            if (e.byte && byte < 0) continue;
            if (distance[e.to] == -1 || distance[at] + cost < distance[e.to]) {
                distance[e.to] = distance[at] + cost;
                parent[e.to] = at;
                via[e.to] = byte;
                if (cost == 0) {
                    queue.push_front(e.to);
                } else {
                    queue.push_back(e.to);
                }
            }
        }
    }
    if (distance[target] < 0) return std::nullopt;
    std::string text;
    for (int at = target; at != nfa.start; at = parent[at]) {
        if (via[at] >= 0) text.insert(text.begin(), static_cast<char>(via[at]));
    }
    return text;
}

// A text w that leads from `head` back to `head` in two different ways, or
// nothing. Walkers: (x, y, parted, read a byte).
std::optional<std::string> pump(const PatternNfa& nfa, const std::vector<std::vector<Edge>>& edges, int head)
{
    const std::size_t n = nfa.nodes.size();
    auto id = [n](std::size_t x, std::size_t y, int parted, int read) {
        return ((x * n + y) * 2 + static_cast<std::size_t>(parted)) * 2 + static_cast<std::size_t>(read);
    };
    std::vector<int> parent(n * n * 4, -2);
    std::vector<short> via(n * n * 4, -1);
    const std::size_t start = id(head, head, 0, 0);
    const std::size_t goal = id(head, head, 1, 1);
    parent[start] = -1;
    std::deque<std::size_t> queue{start};
    auto visit = [&](std::size_t from, std::size_t to, int byte) {
        if (parent[to] != -2) return;
        parent[to] = static_cast<int>(from);
        via[to] = static_cast<short>(byte);
        queue.push_back(to);
    };
    while (!queue.empty() && parent[goal] == -2) {
        const std::size_t state = queue.front();
        queue.pop_front();
        const int read = static_cast<int>(state % 2);
        const int parted = static_cast<int>(state / 2 % 2);
        const std::size_t y = state / 4 % n;
        const std::size_t x = state / 4 / n;
        const std::vector<Edge>& ex = edges[x];
        const std::vector<Edge>& ey = edges[y];
        if (!parted) {
            for (std::size_t i = 0; i < ex.size(); ++i) {
                if (ex[i].byte) {
                    const int byte = readableByte(nfa.sets[ex[i].set]);
                    if (byte >= 0) visit(state, id(ex[i].to, ex[i].to, 0, 1), byte);
                    continue;
                }
                visit(state, id(ex[i].to, ex[i].to, 0, read), -1);
                for (std::size_t j = i + 1; j < ex.size(); ++j) {
                    if (!ex[j].byte && ex[j].to != ex[i].to) visit(state, id(ex[i].to, ex[j].to, 1, read), -1);
                }
            }
            continue;
        }
        for (const Edge& e : ex) {
            if (!e.byte) visit(state, id(e.to, y, 1, read), -1);
        }
        for (const Edge& e : ey) {
            if (!e.byte) visit(state, id(x, e.to, 1, read), -1);
        }
        for (const Edge& a : ex) {
            if (!a.byte) continue;
            for (const Edge& b : ey) {
                if (!b.byte) continue;
                const int byte = readableByte(nfa.sets[a.set] & nfa.sets[b.set]);
                if (byte >= 0) visit(state, id(a.to, b.to, 1, 1), byte);
            }
        }
    }
    if (parent[goal] == -2) return std::nullopt;
    std::string text;
    for (std::size_t at = goal; at != start; at = static_cast<std::size_t>(parent[at])) {
        if (via[at] >= 0) text.insert(text.begin(), static_cast<char>(via[at]));
    }
    return text;
}

bool engineGivesUp(const Pattern& compiled, const std::string& text)
{
    try {
        patternFound(compiled, text);
        return false;
    } catch (const std::exception&) {
        return true;
    }
}

// The shortest entry of the form in + w^k + tail that the engine gives up on.
std::optional<std::string> confirmed(const Pattern& compiled, const std::string& in, const std::string& w)
{
    static const char* const tails[] = {"!", "", " ", "\x01", "@", "#"};
    for (const char* tail : tails) {
        const std::size_t fixed = in.size() + std::char_traits<char>::length(tail);
        if (fixed + 2 * w.size() > GIVES_UP_ENTRY_LIMIT) return std::nullopt;
        const std::size_t most = (GIVES_UP_ENTRY_LIMIT - fixed) / w.size();
        auto entry = [&](std::size_t k) {
            std::string text = in;
            for (std::size_t i = 0; i < k; ++i) text += w;
            return text + tail;
        };
        if (!engineGivesUp(compiled, entry(most))) continue;
        // The fewest repetitions that still make it give up (more never help it).
        std::size_t low = 1, high = most;
        while (low < high) {
            const std::size_t mid = (low + high) / 2;
            if (engineGivesUp(compiled, entry(mid))) {
                high = mid;
            } else {
                low = mid + 1;
            }
        }
        return entry(high);
    }
    return std::nullopt;
}

// A text that leads from `head` back to it (one way will do), or nothing.
std::optional<std::string> loop(const PatternNfa& nfa, const std::vector<std::vector<Edge>>& edges, int head)
{
    const std::size_t n = nfa.nodes.size();
    std::vector<int> parent(n * 2, -2);
    std::vector<short> via(n * 2, -1);
    const std::size_t start = static_cast<std::size_t>(head) * 2;
    const std::size_t goal = start + 1;
    parent[start] = -1;
    std::deque<std::size_t> queue{start};
    while (!queue.empty() && parent[goal] == -2) {
        const std::size_t state = queue.front();
        queue.pop_front();
        for (const Edge& e : edges[state / 2]) {
            const int byte = e.byte ? readableByte(nfa.sets[e.set]) : -1;
            if (e.byte && byte < 0) continue;
            const std::size_t to = static_cast<std::size_t>(e.to) * 2 + (e.byte ? 1 : state % 2);
            if (parent[to] != -2) continue;
            parent[to] = static_cast<int>(state);
            via[to] = static_cast<short>(byte);
            queue.push_back(to);
        }
    }
    if (parent[goal] == -2) return std::nullopt;
    std::string text;
    for (std::size_t at = goal; at != start; at = static_cast<std::size_t>(parent[at])) {
        if (via[at] >= 0) text.insert(text.begin(), static_cast<char>(via[at]));
    }
    return text;
}

int unboundedRepeats(const RegexNode& node)
{
    int count = node.kind == RegexNode::Kind::Repeat && node.max == REPEAT_NO_LIMIT ? 1 : 0;
    for (const RegexNode& child : node.children) count += unboundedRepeats(child);
    return count;
}

struct Witness {
    std::string entry;
    bool nested;  // two ways around one loop; else loops one after another
};

std::optional<Witness> findWitness(const std::string& source, const Pattern& compiled)
{
    const PatternTree tree = parsePatternTree(source);
    if (!tree.parsed) return std::nullopt;
    NfaBuild build;
    try {
        build = buildPatternNfa(tree.root);
    } catch (const AutomatonOverBudget&) {
        return std::nullopt;
    }
    const PatternNfa& nfa = build.nfa;
    if (nfa.nodes.size() > NODE_LIMIT) return std::nullopt;
    const std::vector<std::vector<Edge>> edges = edgesOf(nfa);
    // Exponential first: two ways around one place.
    for (std::size_t head = 0; head < nfa.nodes.size(); ++head) {
        if (edges[head].size() < 2) continue;  // no choice, no second way
        const std::optional<std::string> w = pump(nfa, edges, static_cast<int>(head));
        if (!w || w->empty()) continue;
        const std::optional<std::string> in = wayIn(nfa, edges, static_cast<int>(head));
        if (!in) continue;
        if (auto entry = confirmed(compiled, *in, *w)) return Witness{*entry, true};
    }
    // Then a high polynomial degree: loops one after another that read the
    // same text, each repetition multiplying the ways to share it out. Two
    // loops share an entry of 254 bytes in some 30000 ways, which the
    // library's budget allows; it takes three.
    if (unboundedRepeats(tree.root) < 3) return std::nullopt;
    for (std::size_t head = 0; head < nfa.nodes.size(); ++head) {
        if (edges[head].size() < 2) continue;
        const std::optional<std::string> w = loop(nfa, edges, static_cast<int>(head));
        if (!w || w->empty()) continue;
        const std::optional<std::string> in = wayIn(nfa, edges, static_cast<int>(head));
        if (!in) continue;
        if (auto entry = confirmed(compiled, *in, *w)) return Witness{*entry, false};
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> givesUpEntry(const std::string& source, const Pattern& compiled)
{
    const std::optional<Witness> witness = findWitness(source, compiled);
    if (!witness) return std::nullopt;
    return witness->entry;
}

std::optional<std::string> givesUp(const std::string& source, const Pattern& compiled, OutputEncoding encoding)
{
    const std::optional<Witness> witness = findWitness(source, compiled);
    if (!witness) return std::nullopt;
    const std::string& entry = witness->entry;
    const std::string hint =
        witness->nested
            ? "The search tries every way of sharing such a text between a repeat and a repeat around it (nested "
              "repetition): write one repeat of a set of all the bytes instead, for example \"[a-z0-9._-]+\" for "
              "\"([a-z0-9]+[._-]?)+\""
            : "The search tries every way of sharing such a text among repeats one after another that take the same "
              "bytes: keep one of them, or make the bytes they take differ, for example \"[a-z]+[0-9]*\" for "
              "\"[a-z0-9]*[a-z0-9]*\"";
    return patternLabel(source, true, encoding) + " makes the pattern library give up on some entries, such as the " +
           std::to_string(entry.size()) + "-byte entry \"" + quoteForMessage(entry, encoding) +
           "\"; a rule the library gives up on refuses the send before the rules after it are tried. " + hint;
}
