// Builds the conditioned automaton of a pattern tree (Thompson's
// construction, one copy of a repeated part per counted repetition).
// Atomic groups and possessive repeats are followed exactly where that is
// sure: a run of one byte set (it takes the longest run, so the next byte is
// not of the set), or content of which no text starts another (it has one
// way to match from any position). Others are built as plain groups and
// reported as not exact.
#include "pattern_nfa.h"

#include <map>

#include "byte_automaton.h"

namespace {

using Condition = PatternNfa::Condition;

// More automaton nodes than any budgeted search automaton can come from.
constexpr std::size_t NFA_NODE_BUDGET = AUTOMATON_STATE_BUDGET * 10;

// Strips plain groups and one-child concatenations so the atomic and possessive builders can see
// the construct inside; an atomic group is kept, since it changes how its content matches.
const RegexNode& unwrap(const RegexNode& node)
{
    if (node.kind == RegexNode::Kind::Group && !node.atomic) return unwrap(node.children[0]);
    if (node.kind == RegexNode::Kind::Concat && node.children.size() == 1) return unwrap(node.children[0]);
    return node;
}

// Content whose matches depend on nothing but its own bytes.
bool plainContent(const RegexNode& node)
{
    // Only byte sets, (*FAIL), concatenations, alternations, plain groups and non-possessive
    // repeats qualify; assertions, (*ACCEPT), unsupported parts, atomic groups and possessive
    // repeats give false, because languageOf cannot read them as a set of texts.
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
    case RegexNode::Kind::Fail:
        return true;
    case RegexNode::Kind::Concat:
    case RegexNode::Kind::Alternate:
        for (const RegexNode& child : node.children) {
            if (!plainContent(child)) return false;
        }
        return true;
    case RegexNode::Kind::Group:
        return !node.atomic && plainContent(node.children[0]);
    case RegexNode::Kind::Repeat:
        return node.mode != RegexNode::RepeatMode::Possessive && plainContent(node.children[0]);
    default:
        return false;
    }
}

// The texts plain content matches, or nothing when that is too costly to
// tell (the caller then treats it as not exact).
std::optional<ByteAutomaton> languageOf(const RegexNode& node)
{
    using A = ByteAutomaton;
    // Builds the automaton bottom up; a child that gives nothing makes the whole node give
    // nothing.
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        return A::oneByte(node.bytes);
    case RegexNode::Kind::Fail:
        return A::nothing();
    case RegexNode::Kind::Group:
        return languageOf(node.children[0]);
    case RegexNode::Kind::Concat: {
        A result = A::emptyText();
        for (const RegexNode& child : node.children) {
            auto part = languageOf(child);
            if (!part) return std::nullopt;
            result = A::concat(result, *part);
        }
        return result;
    }
    case RegexNode::Kind::Alternate: {
        A result = A::nothing();
        for (const RegexNode& child : node.children) {
            auto part = languageOf(child);
            if (!part) return std::nullopt;
            result = A::unite(result, *part);
        }
        return result;
    }
    case RegexNode::Kind::Repeat: {
        // The count of optional rounds: {2,5} gives 3, an unlimited repeat gives 0. More than 32
        // required or optional rounds returns nothing, which makes the caller report the part as
        // not exact.
        const unsigned optional = node.max == REPEAT_NO_LIMIT ? 0 : node.max - node.min;
        if (node.min > 32 || optional > 32) return std::nullopt;
        auto body = languageOf(node.children[0]);
        if (!body) return std::nullopt;
        A result = A::emptyText();
        // Required rounds are chained, then either a star of the body or one (empty or body) per
        // optional round: {2,4} becomes body body (empty|body) (empty|body).
        for (unsigned i = 0; i < node.min; ++i) result = A::concat(result, *body);
        if (node.max == REPEAT_NO_LIMIT) return A::concat(result, A::star(*body));
        const A maybe = A::unite(A::emptyText(), *body);
        for (unsigned i = 0; i < optional; ++i) result = A::concat(result, maybe);
        return result;
    }
    default:
        return std::nullopt;
    }
}

// True when no text of `a` is a proper prefix of another: from an accepting
// state no byte leads anywhere an accepting state can still be reached.
bool prefixFree(const ByteAutomaton& a)
{
    // `live` marks every state from which an accepting state can be reached, grown until no state
    // changes; the second pass then looks for a byte from an accepting state into a live one. For
    // {a, ab}, the state after "a" accepts and "b" leads to an accepting state, so the result is
    // false.
    const std::size_t n = a.stateCount();
    std::vector<char> live(n, 0);
    for (std::size_t s = 0; s < n; ++s) live[s] = a.isAccepting(static_cast<ByteAutomaton::State>(s));
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t s = 0; s < n; ++s) {
            if (live[s]) continue;
            for (int b = 0; b < 256 && !live[s]; ++b) {
                if (live[a.next(static_cast<ByteAutomaton::State>(s), static_cast<unsigned char>(b))]) {
                    live[s] = 1;
                    changed = true;
                }
            }
        }
    }
    for (std::size_t s = 0; s < n; ++s) {
        if (!a.isAccepting(static_cast<ByteAutomaton::State>(s))) continue;
        for (int b = 0; b < 256; ++b) {
            if (live[a.next(static_cast<ByteAutomaton::State>(s), static_cast<unsigned char>(b))]) return false;
        }
    }
    return true;
}

// An automaton build that exceeds the budget counts as more than one way, so the caller marks the
// part as not exact instead of failing the whole build.
bool hasOneWayToMatch(const RegexNode& node)
{
    if (!plainContent(node)) return false;
    try {
        const auto language = languageOf(node);
        return language && prefixFree(*language);
    } catch (const AutomatonOverBudget&) {
        return false;
    }
}

// True when `node` can match without taking a byte.
bool nullable(const RegexNode& node)
{
    // An unsupported part is nullable only when it is zero-width; the default case covers
    // assertions and (*ACCEPT).
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
    case RegexNode::Kind::Fail:
        return false;
    case RegexNode::Kind::Concat:
        for (const RegexNode& child : node.children) {
            if (!nullable(child)) return false;
        }
        return true;
    case RegexNode::Kind::Alternate:
        for (const RegexNode& child : node.children) {
            if (nullable(child)) return true;
        }
        return false;
    case RegexNode::Kind::Group:
        return nullable(node.children[0]);
    case RegexNode::Kind::Repeat:
        return node.min == 0 || nullable(node.children[0]);
    case RegexNode::Kind::Unsupported:
        return node.zeroWidth;
    default:
        return true;  // assertions, (*ACCEPT)
    }
}

// True when a repeat may be the last thing `node` matches.
bool endsWithRepeat(const RegexNode& node)
{
    // A concatenation is read from its last child backwards and stops at the first child that
    // neither ends with a repeat nor can be empty. For `a+b?` the check stops at b?, a repeat, so
    // the result is true; for `a+b` it stops at b, so the result is false.
    switch (node.kind) {
    case RegexNode::Kind::Repeat:
        return true;
    case RegexNode::Kind::Group:
        return endsWithRepeat(node.children[0]);
    case RegexNode::Kind::Alternate:
        for (const RegexNode& child : node.children) {
            if (endsWithRepeat(child)) return true;
        }
        return false;
    case RegexNode::Kind::Concat:
        for (std::size_t i = node.children.size(); i-- > 0;) {
            if (endsWithRepeat(node.children[i])) return true;
            if (!nullable(node.children[i])) return false;
        }
        return false;
    default:
        return false;
    }
}

// Writes into the NfaBuild it is given. Each node holds conditioned moves that take no byte and at
// most one byte step (a set index plus `byteTo`). Every build call returns a fragment: the node to
// enter and the node to leave from.
class Builder {
public:
    explicit Builder(NfaBuild& out) : out_(out), nfa_(out.nfa) {}

    void run(const RegexNode& root)
    {
        // start and final are created first, so (*ACCEPT) can point at final while the body is
        // still being built.
        nfa_.start = newNode();
        nfa_.final = newNode();
        exposed_ = true;
        const Frag body = build(root);
        move(nfa_.start, body.in);
        move(body.out, nfa_.final);
    }

private:
    struct Frag {
        int in;
        int out;
    };

    int newNode()
    {
        // buildSearchAutomaton catches this and reports the pattern as over budget.
        if (nfa_.nodes.size() >= NFA_NODE_BUDGET) throw AutomatonOverBudget();
        nfa_.nodes.emplace_back();
        return static_cast<int>(nfa_.nodes.size() - 1);
    }

    int setIndex(const ByteSet& bytes)
    {
        // Sets are keyed by their bit string, so equal sets share one index and the search builder
        // refines its byte classes once per distinct set.
        auto [it, added] = setIds_.emplace(bytes.to_string(), static_cast<int>(nfa_.sets.size()));
        if (added) nfa_.sets.push_back(bytes);
        return it->second;
    }

    void move(int from, int to, Condition condition = Condition::None, int set = -1)
    {
        nfa_.nodes[from].moves.push_back({condition, set, to});
    }

    void byteStep(int from, int to, const ByteSet& bytes)
    {
        nfa_.nodes[from].set = setIndex(bytes);
        nfa_.nodes[from].byteTo = to;
    }

    void inexact(const std::string& why)
    {
        // Only the first reason is kept; later reasons are dropped.
        if (out_.inexact.empty()) out_.inexact = why;
    }

    Frag build(const RegexNode& node)
    {
        // Restoring `exposed_` stops a child's setting from leaking into its siblings and into
        // what follows.
        const bool exposedHere = exposed_;
        const Frag frag = buildNode(node);
        exposed_ = exposedHere;
        return frag;
    }

    // `exposed_` tells whether the node's first step may be judged by the
    // library's tables (see PatternNfa::Move::exposed).
    Frag buildNode(const RegexNode& node)
    {
        const int in = newNode();
        int out = in;
        switch (node.kind) {
        case RegexNode::Kind::Bytes:
            out = newNode();
            byteStep(in, out, node.bytes);
            break;
        case RegexNode::Kind::Concat: {
            // The first child inherits the outer exposure. A later child is exposed when every
            // earlier child could be empty from an exposed start, or when the child just before it
            // may end with a repeat. In `a*\Z` the \Z is exposed; in `ab\Z` it is not.
            bool exposed = exposed_;
            for (const RegexNode& child : node.children) {
                exposed_ = exposed;
                const Frag part = build(child);
                move(out, part.in);
                out = part.out;
                exposed = (exposed && nullable(child)) || endsWithRepeat(child);
            }
            break;
        }
        // The first step of every branch counts as exposed.
        case RegexNode::Kind::Alternate:
            out = newNode();
            for (const RegexNode& child : node.children) {
                exposed_ = true;
                const Frag part = build(child);
                move(in, part.in);
                move(part.out, out);
            }
            break;
        case RegexNode::Kind::Group: {
            const Frag part = node.atomic ? buildAtomic(node.children[0]) : build(node.children[0]);
            move(in, part.in);
            out = part.out;
            break;
        }
        case RegexNode::Kind::Repeat: {
            const Frag part = node.mode == RegexNode::RepeatMode::Possessive ? buildPossessive(node)
                                                                               : buildRepeat(node.children[0], node.min, node.max);
            move(in, part.in);
            out = part.out;
            break;
        }
        case RegexNode::Kind::Assert:
            out = newNode();
            buildAssert(node, in, out);
            break;
        case RegexNode::Kind::Accept:
            // The fresh `out` has no incoming move, so the steps after (*ACCEPT) in a
            // concatenation cannot be reached through it.
            move(in, nfa_.final);
            out = newNode();  // nothing goes on after it
            break;
        // An unconnected `out` node means no path passes through (*FAIL).
        case RegexNode::Kind::Fail:
            out = newNode();
            break;
        // An unsupported part is widened: a zero-width one becomes an empty move, and any other
        // becomes a loop over every byte followed by an empty move. Either way the automaton can
        // only find more.
        case RegexNode::Kind::Unsupported:
            inexact(node.why);
            out = newNode();
            if (!node.zeroWidth) {
                ByteSet all;
                all.set();
                byteStep(in, in, all);
            }
            move(in, out);
            break;
        }
        return {in, out};
    }

    void buildAssert(const RegexNode& node, int in, int out)
    {
        using A = RegexNode::Assertion;
        switch (node.assertion) {
        case A::TextStart:
            return move(in, out, Condition::TextStart);
        case A::TextEnd:
            return move(in, out, Condition::TextEnd);
        case A::TextEndBeforeBreaks:
            // The NFA holds one set of break bytes. A \Z whose set differs from an earlier one, as
            // (?i) can cause, is reported as not exact and widened to an unconditioned move.
            if (nfa_.usesBreaks && nfa_.breakBytes != node.bytes) {
                inexact("\\Z written both with and without (?i) is not analysed");
                return move(in, out);
            }
            nfa_.usesBreaks = true;
            nfa_.breakBytes = node.bytes;
            move(in, out, Condition::BreaksToEnd);
            // The flag is set on the move just pushed; the search builder reads it to decide where
            // \Z may fail before bytes other than CR and LF.
            nfa_.nodes[in].moves.back().exposed = exposed_;
            return;
        case A::WordBoundary:
            nfa_.usesWords = true;
            return move(in, out, Condition::WordBoundary);
        case A::NotWordBoundary:
            nfa_.usesWords = true;
            return move(in, out, Condition::NotWordBoundary);
        case A::WordStart:
            nfa_.usesWords = true;
            return move(in, out, Condition::WordStart);
        case A::WordEnd:
            nfa_.usesWords = true;
            return move(in, out, Condition::WordEnd);
        }
    }

    Frag buildRepeat(const RegexNode& body, unsigned min, unsigned max)
    {
        if (min > 0 && nullable(body)) {
            // The library takes each counted repetition only where its own
            // table of what the part can start with allows, and that table
            // misses some empty matches (of $, of \b, of empty groups).
            inexact("a counted repeat of a part that can match the empty text is not analysed");
        }
        // Each round gets its own copy of the body. An unlimited repeat loops through a `loop`
        // node, which is also the exit. A bounded one adds a move to `out` after the required
        // rounds and after each optional round: {1,3} builds B1, then an exit, B2, an exit, B3, an
        // exit.
        const int in = newNode();
        int at = in;
        for (unsigned i = 0; i < min; ++i) {
            exposed_ = true;
            const Frag part = build(body);
            move(at, part.in);
            at = part.out;
        }
        if (max == REPEAT_NO_LIMIT) {
            const int loop = newNode();
            move(at, loop);
            exposed_ = true;
            const Frag part = build(body);
            move(loop, part.in);
            move(part.out, loop);
            return {in, loop};
        }
        const int out = newNode();
        move(at, out);
        for (unsigned i = min; i < max; ++i) {
            exposed_ = true;
            const Frag part = build(body);
            move(at, part.in);
            at = part.out;
            move(at, out);
        }
        return {in, out};
    }

    // A greedy run of one byte set that gives nothing back: it stops only
    // where the next byte is not of the set, or at `max`.
    Frag buildRun(const ByteSet& bytes, unsigned min, unsigned max)
    {
        // The required rounds are plain byte steps. At each point where the run may stop, the exit
        // needs the next byte to lie outside the set, or the text to end. For a bounded run, the
        // exit after the last allowed byte is unconditioned: [0-9]{0,2}+ on "123" takes "12" and
        // leaves.
        const int in = newNode();
        int at = in;
        for (unsigned i = 0; i < min; ++i) {
            const int next = newNode();
            byteStep(at, next, bytes);
            at = next;
        }
        const int out = newNode();
        const int set = setIndex(bytes);
        if (max == REPEAT_NO_LIMIT) {
            byteStep(at, at, bytes);
            move(at, out, Condition::NextNotIn, set);
            return {in, out};
        }
        for (unsigned i = min; i < max; ++i) {
            move(at, out, Condition::NextNotIn, set);
            const int next = newNode();
            byteStep(at, next, bytes);
            at = next;
        }
        move(at, out);
        return {in, out};
    }

    Frag buildAtomic(const RegexNode& content)
    {
        const RegexNode& inner = unwrap(content);
        if (inner.kind == RegexNode::Kind::Repeat && unwrap(inner.children[0]).kind == RegexNode::Kind::Bytes) {
            const ByteSet& bytes = unwrap(inner.children[0]).bytes;
            // An atomic group keeps the first match of a lazy repeat, which is its required
            // rounds, so it is built as exactly `min` copies: (?>a*?) takes nothing.
            if (inner.mode == RegexNode::RepeatMode::Lazy) return buildRepeat(inner.children[0], inner.min, inner.min);
            return buildRun(bytes, inner.min, inner.max);
        }
        // Content with one way to match behaves the same with or without the atomic group.
        // Otherwise the group is reported as not exact, but it is still built as a plain group,
        // which can only find more.
        if (!hasOneWayToMatch(inner)) {
            inexact("an atomic group (?>...) whose content can match in more than one way from one place is not analysed");
        }
        return build(inner);
    }

    Frag buildPossessive(const RegexNode& repeat)
    {
        // A possessive repeat of one byte set becomes a run. Any other body is checked as its
        // greedy copy and then built as a plain repeat.
        const RegexNode& body = unwrap(repeat.children[0]);
        if (body.kind == RegexNode::Kind::Bytes) return buildRun(body.bytes, repeat.min, repeat.max);
        RegexNode greedy = repeat;
        greedy.mode = RegexNode::RepeatMode::Greedy;
        if (!hasOneWayToMatch(greedy)) {
            inexact("a possessive repeat (*+, ++, ?+) of more than one byte that can match in more than one way is not analysed");
        }
        return buildRepeat(repeat.children[0], repeat.min, repeat.max);
    }

    NfaBuild& out_;
    PatternNfa& nfa_;
    std::map<std::string, int> setIds_;
    bool exposed_ = true;
};

}  // namespace

// The Builder fills `result` in place. An over-budget build throws out of this call instead of
// returning a partial automaton.
NfaBuild buildPatternNfa(const RegexNode& root)
{
    NfaBuild result;
    Builder(result).run(root);
    return result;
}
