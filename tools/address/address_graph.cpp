// Each property is a pass over the table: live states backwards, the regions
// of domains and local parts forwards, and which of their states lie after a
// loop by removing, as in a topological sort, every state that no loop
// leads to.
#include "address_graph.h"

#include <map>
#include <string>
#include <utility>

namespace {

constexpr char BOUNDARY_BYTES[] = " \t\r\n\v\f,;<>\"()";

constexpr bool among(const char* bytes, unsigned char byte)
{
    for (; *bytes != '\0'; ++bytes) {
        if (static_cast<unsigned char>(*bytes) == byte) return true;
    }
    return false;
}

// What each byte is to an address, as bits, worked out once when compiled.
enum ByteKind : unsigned char { BOUNDARY = 1, LOCAL = 2, DOMAIN = 4, LABEL = 8, BLANK = 16 };

struct ByteKindTable {
    unsigned char kind[256] = {};
    constexpr ByteKindTable()
    {
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            const bool boundary = among(BOUNDARY_BYTES, byte);
            const bool local = byte != '@' && !boundary;
            const bool domain = local && byte != '[' && byte != ']';
            const bool label = domain && byte != '.';
            const bool blank = byte == ' ' || (byte >= '\t' && byte <= '\r');
            kind[b] = static_cast<unsigned char>((boundary ? BOUNDARY : 0) | (local ? LOCAL : 0) | (domain ? DOMAIN : 0) |
                                                 (label ? LABEL : 0) | (blank ? BLANK : 0));
        }
    }
};

constexpr ByteKindTable BYTE_KINDS;

// The bytes an address tells apart, as classes: the walks below take one
// step for each class of the automaton's bytes within one of these.
const ByteClasses& addressByteClasses()
{
    static const ByteClasses classes = [] {
        ByteClasses c;
        c.count = 0;
        std::map<std::pair<unsigned char, int>, unsigned char> ids;
        for (unsigned b = 0; b < 256; ++b) {
            const unsigned char byte = static_cast<unsigned char>(b);
            // The bytes the walks look for themselves stand apart.
            const int itself = among("@.[]()", byte) ? byte : -1;
            const auto found = ids.emplace(std::make_pair(BYTE_KINDS.kind[b], itself), static_cast<unsigned char>(c.count));
            if (found.second) ++c.count;
            c.classOf[b] = found.first->second;
        }
        return c;
    }();
    return classes;
}

}  // namespace

const ByteSet& addressBoundaryBytes()
{
    static const ByteSet bytes = [] {
        ByteSet b;
        for (unsigned c = 0; c < 256; ++c) b[c] = isBoundaryByte(static_cast<unsigned char>(c));
        return b;
    }();
    return bytes;
}

bool isBoundaryByte(unsigned char byte) { return BYTE_KINDS.kind[byte] & BOUNDARY; }

bool isBlankByte(unsigned char byte) { return BYTE_KINDS.kind[byte] & BLANK; }

bool isLocalByte(unsigned char byte) { return BYTE_KINDS.kind[byte] & LOCAL; }

bool isDomainByte(unsigned char byte) { return BYTE_KINDS.kind[byte] & DOMAIN; }

bool isLabelByte(unsigned char byte) { return BYTE_KINDS.kind[byte] & LABEL; }

AddressGraph::AddressGraph(const ByteAutomaton& texts)
    : texts_(texts), flags_(texts.stateCount(), 0), into_(texts.stateCount()), beforeAt_(texts.stateCount())
{
    const ByteClasses joint = commonRefinement(texts.byteClasses(), addressByteClasses());
    std::vector<unsigned> bytes(joint.count, 0);
    for (unsigned b = 0; b < 256; ++b) ++bytes[joint.classOf[b]];
    for (const unsigned char lowest : joint.lowestBytes()) {
        classSteps_.push_back(ClassStep{texts.byteClasses().classOf[lowest], lowest, bytes[classSteps_.size()]});
    }
    markLive();
    markDomainStarts();
    markReached(DOMAIN_START, IN_DOMAIN, isDomainByte);
    for (State s = 0; s < texts_.stateCount(); ++s) {
        if (!inDomain(s)) continue;
        for (const Edge& e : into_[s]) {
            if (e.byte == '.' && inDomain(e.from)) flags_[s] |= AFTER_DOT;
        }
    }
    // A label starts at a domain start or after a dot.
    for (State s = 0; s < texts_.stateCount(); ++s) {
        if (domainStart(s) || afterDot(s)) flags_[s] |= IN_LABEL;
    }
    markReached(IN_LABEL, IN_LABEL, isLabelByte);
    markOpen(IN_LABEL, OPEN_LABEL, isLabelByte);

    if (live_[0]) flags_[0] |= LOCAL_START;
    for (State s = 0; s < texts_.stateCount(); ++s) {
        for (const Edge& e : into_[s]) {
            if (e.byte == '@' || isBoundaryByte(e.byte)) flags_[s] |= LOCAL_START;
        }
    }
    markReached(LOCAL_START, IN_LOCAL, isLocalByte);
    markOpen(IN_LOCAL, OPEN_LOCAL, isLocalByte);
    markEnds();
}

void AddressGraph::markLive()
{
    const std::size_t n = texts_.stateCount();
    std::vector<std::vector<State>> before(n);
    for (State s = 0; s < n; ++s) {
        for (std::size_t c = 0; c < texts_.byteClasses().count; ++c) {
            std::vector<State>& into = before[texts_.nextInClass(s, c)];
            if (into.empty() || into.back() != s) into.push_back(s);
        }
    }
    live_.assign(n, 0);
    std::vector<State> todo;
    for (State s = 0; s < n; ++s) {
        if (texts_.isAccepting(s)) {
            live_[s] = 1;
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const State s = todo.back();
        todo.pop_back();
        for (const State p : before[s]) {
            if (!live_[p]) {
                live_[p] = 1;
                todo.push_back(p);
            }
        }
    }
    for (State s = 0; s < n; ++s) {
        if (!live_[s]) continue;
        for (unsigned b = 0; b < 256; ++b) {
            const State t = texts_.next(s, static_cast<unsigned char>(b));
            if (live_[t]) into_[t].push_back(Edge{s, static_cast<unsigned char>(b)});
        }
    }
}

// After each '@': blanks, and comments from '(' to ')', before the domain.
void AddressGraph::markDomainStarts()
{
    const std::size_t n = texts_.stateCount();
    std::vector<unsigned> seen(n * 2, ~0u);  // [state * 2 + inComment]: the last '@' state that reached it
    for (State p = 0; p < n; ++p) {
        if (!live_[p]) continue;
        const State first = texts_.next(p, '@');
        if (!live_[first]) continue;
        std::vector<std::pair<State, bool>> todo{{first, false}};
        seen[first * 2] = p;
        while (!todo.empty()) {
            // Named, not a structured binding: the lambda below captures them.
            const State s = todo.back().first;
            const bool inComment = todo.back().second;
            todo.pop_back();
            // Each '@' walks the blanks and comments after it on its own, so a
            // pattern whose comments can reach most states costs states
            // squared: past the budget it is not read.
            if (++steps_ > ADDRESS_GRAPH_STEP_BUDGET) throw AddressGraphOverBudget();
            if (!inComment) {
                flags_[s] |= DOMAIN_START;
                beforeAt_[s].push_back(p);
            }
            auto visit = [&](unsigned char byte, bool comment) {
                const State t = texts_.next(s, byte);  // the same for every byte of its class
                if (!live_[t] || seen[t * 2 + comment] == p) return;
                seen[t * 2 + comment] = p;
                todo.emplace_back(t, comment);
            };
            for (const ClassStep& step : classSteps_) {
                const unsigned char byte = step.lowest;
                if (inComment) {
                    if (byte != '(' && byte != '@') visit(byte, byte != ')');
                } else if (isBlankByte(byte)) {
                    visit(byte, false);
                } else if (byte == '(') {
                    visit(byte, true);
                }
            }
        }
    }
}

// Marks `to` on every state reached from one marked `from` by bytes of the kind.
void AddressGraph::markReached(unsigned from, unsigned to, bool (*byteOf)(unsigned char))
{
    std::vector<State> todo;
    for (State s = 0; s < texts_.stateCount(); ++s) {
        if ((flags_[s] & from) && live_[s]) {
            flags_[s] |= to;
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const State s = todo.back();
        todo.pop_back();
        eachLiveNext(s, byteOf, [&](State t, unsigned) {
            if (flags_[t] & to) return;
            flags_[t] |= to;
            todo.push_back(t);
        });
    }
}

// In the region, the states a loop of the region's bytes leads to: what is
// left once every state without an edge from a state still in play is taken
// away, again and again.
void AddressGraph::markOpen(unsigned region, unsigned open, bool (*byteOf)(unsigned char))
{
    const std::size_t n = texts_.stateCount();
    std::vector<unsigned> edgesIn(n, 0);
    for (State s = 0; s < n; ++s) {
        if (!(flags_[s] & region)) continue;
        for (const Edge& e : into_[s]) {
            if (byteOf(e.byte) && (flags_[e.from] & region)) ++edgesIn[s];
        }
    }
    std::vector<State> todo;
    std::vector<char> removed(n, 0);
    for (State s = 0; s < n; ++s) {
        if ((flags_[s] & region) && edgesIn[s] == 0) {
            removed[s] = 1;
            todo.push_back(s);
        }
    }
    while (!todo.empty()) {
        const State s = todo.back();
        todo.pop_back();
        eachLiveNext(s, byteOf, [&](State t, unsigned bytes) {
            if (!(flags_[t] & region) || removed[t]) return;
            edgesIn[t] -= bytes;
            if (edgesIn[t] == 0) {
                removed[t] = 1;
                todo.push_back(t);
            }
        });
    }
    for (State s = 0; s < n; ++s) {
        if ((flags_[s] & region) && !removed[s]) flags_[s] |= open;
    }
}

// A boundary byte after which the search stands where it would stand after
// that byte at the start of the text, or after a line feed (which no pattern
// of an office reads), ends nothing: the address before it did not matter.
void AddressGraph::markEnds()
{
    const State afresh = texts_.next(0, '\n');
    for (State s = 0; s < texts_.stateCount(); ++s) {
        if (!live_[s]) continue;
        bool end = texts_.isAccepting(s);
        bool takesAll = true;
        for (const ClassStep& step : classSteps_) {
            const unsigned char byte = step.lowest;
            const State t = texts_.nextInClass(s, step.textsClass);
            if (isDomainByte(byte) && t != s) takesAll = false;
            if (isBoundaryByte(byte) && live_[t] && t != texts_.next(0, byte) && t != texts_.next(afresh, byte)) {
                end = true;
            }
        }
        if (end) flags_[s] |= ADDRESS_END;
        if (takesAll) flags_[s] |= TAKES_ALL;
    }
}
