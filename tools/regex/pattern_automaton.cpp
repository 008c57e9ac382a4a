// The search automaton: the subset construction over the pattern's
// conditioned automaton, run as the search runs. At every position a new
// attempt starts; the conditions are judged with the byte before (kept in
// the state) and the byte about to be read; once an attempt has matched,
// every continuation of the text is found, so that state takes everything.
#include "pattern_automaton.h"

#include <algorithm>
#include <unordered_map>

#include "pattern.h"
#include "pattern_nfa.h"

namespace {

using Condition = PatternNfa::Condition;
using State = ByteAutomaton::State;

constexpr int AT_END = -1;

// Where the search stands between two bytes.
struct Position {
    bool atStart = false;
    bool afterWord = false;
    int next = AT_END;  // the byte about to be read, or AT_END
};

class SearchBuilder {
public:
    // `onlyListedBreaks`: \Z holds before a byte only when it is CR or LF,
    // the line breaks the library lists for \Z in its tables of where a
    // match can go on (see buildSearchAutomaton).
    SearchBuilder(const PatternNfa& nfa, const PatternTree& tree, bool onlyListedBreaks)
        : nfa_(nfa), tree_(tree), onlyListedBreaks_(onlyListedBreaks), word_(wordBytes())
    {
        tail_ = static_cast<std::uint32_t>(2 * nfa_.nodes.size());
        classify();
    }

    ByteAutomaton run()
    {
        // State 0 of the table is the text's start; `matched` takes every
        // continuation.
        std::vector<std::uint32_t> startKey{1u};  // flags: at start, no word before
        idOf(startKey);
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            const std::vector<std::uint32_t> key = keys_[i];
            const Position here{(key[0] & 1u) != 0, (key[0] & 2u) != 0, AT_END};
            for (const int byte : representatives_) table_.push_back(step(key, here, byte));
            accepting_.push_back(acceptsAtEnd(key, here) ? 1 : 0);
        }
        return ByteAutomaton::fromClassTable(classes_, std::move(table_), std::move(accepting_));
    }

private:
    // Bytes that every set, the word class, the line breaks and the search's
    // start positions treat alike.
    void classify()
    {
        for (const ByteSet& set : nfa_.sets) classes_ = commonRefinement(classes_, inAndOut(set));
        if (nfa_.usesWords) classes_ = commonRefinement(classes_, inAndOut(word_));
        if (nfa_.usesBreaks) {
            ByteSet listed;
            listed.set('\n');
            listed.set('\r');
            classes_ = commonRefinement(classes_, inAndOut(nfa_.breakBytes));
            classes_ = commonRefinement(classes_, inAndOut(listed));
        }
        classes_ = commonRefinement(classes_, inAndOut(tree_.startBytes));
        for (const unsigned char b : classes_.lowestBytes()) representatives_.push_back(b);
    }

    // The bytes of `set` as one class and the others as another.
    static ByteClasses inAndOut(const ByteSet& set)
    {
        ByteClasses classes;
        classes.count = 2;
        for (unsigned b = 0; b < 256; ++b) classes.classOf[b] = set.test(b) != set.test(0) ? 1 : 0;
        return classes;
    }

    // The bytes \w takes, as the traits the plug-in compiles with read them.
    static const ByteSet& wordBytes()
    {
        static const ByteSet bytes = [] {
            boost::regex_traits_wrapper<PatternTraits> traits;
            const char w = 'w';
            const auto mask = traits.lookup_classname(&w, &w + 1);
            ByteSet word;
            for (int b = 0; b < 256; ++b) word[b] = traits.isctype(static_cast<char>(b), mask);
            return word;
        }();
        return bytes;
    }

    bool holds(const PatternNfa::Move& move, const Position& at) const
    {
        const bool nextWord = at.next != AT_END && word_[at.next];
        const bool boundary = nextWord != at.afterWord;
        switch (move.condition) {
        case Condition::None:
        case Condition::BreaksToEnd:
            return true;
        case Condition::TextStart:
            return at.atStart;
        case Condition::TextEnd:
            return at.next == AT_END;
        case Condition::WordBoundary:
            return boundary;
        case Condition::NotWordBoundary:
            return !boundary;
        case Condition::WordStart:
            return nextWord && !at.afterWord;
        case Condition::WordEnd:
            return !at.atStart && at.afterWord && !nextWord;
        case Condition::NextNotIn:
            return at.next == AT_END || !nfa_.sets[move.set].test(at.next);
        }
        return false;
    }

    // Threads are node*2 + (1 when a \Z still needs the rest of the text to
    // be line breaks); `tail_` is a match that waits only for that.
    // Returns true when an attempt matched outright.
    bool close(std::vector<std::uint32_t>& threads, const Position& at)
    {
        // `seen_` holds this round's number for every thread reached.
        if (seen_.empty()) seen_.assign(tail_ + 1, 0);
        const std::uint32_t round = ++round_;
        auto seen = [&](std::uint32_t t) {
            if (seen_[t] == round) return true;
            seen_[t] = round;
            return false;
        };
        std::vector<std::uint32_t>& todo = todo_;
        todo.clear();
        for (std::uint32_t t : threads) {
            if (!seen(t)) todo.push_back(t);
        }
        threads.clear();
        while (!todo.empty()) {
            const std::uint32_t t = todo.back();
            todo.pop_back();
            threads.push_back(t);
            if (t == tail_) continue;
            const int node = static_cast<int>(t / 2);
            const bool waiting = (t & 1u) != 0;
            if (node == nfa_.final) {
                if (!waiting) return true;
                if (!seen(tail_)) todo.push_back(tail_);
                continue;
            }
            for (const PatternNfa::Move& move : nfa_.nodes[node].moves) {
                if (!holds(move, at)) continue;
                bool nowWaiting = waiting;
                if (move.condition == Condition::BreaksToEnd && at.next != AT_END) {
                    if (!nfa_.breakBytes.test(at.next)) continue;
                    if (onlyListedBreaks_ && move.exposed && at.next != '\n' && at.next != '\r') continue;
                    nowWaiting = true;
                }
                const std::uint32_t to = static_cast<std::uint32_t>(move.to) * 2 + (nowWaiting ? 1u : 0u);
                if (!seen(to)) todo.push_back(to);
            }
        }
        return false;
    }

    // The threads of `key`, and a new attempt where the library tries one.
    void withNewAttempt(const std::vector<std::uint32_t>& key, const Position& at, std::vector<std::uint32_t>& threads) const
    {
        threads.assign(key.begin() + 1, key.end());
        const bool tried = (at.atStart && tree_.triesTextStart) ||
                           (at.next == AT_END ? tree_.startsAtEnd : tree_.startBytes.test(at.next));
        if (tried) threads.push_back(static_cast<std::uint32_t>(nfa_.start) * 2);
    }

    bool acceptsAtEnd(const std::vector<std::uint32_t>& key, Position at)
    {
        if (key[0] & 4u) return true;
        std::vector<std::uint32_t>& threads = threads_;
        withNewAttempt(key, at, threads);
        if (close(threads, at)) return true;
        return std::find(threads.begin(), threads.end(), tail_) != threads.end();
    }

    State step(const std::vector<std::uint32_t>& key, Position at, int byte)
    {
        if (key[0] & 4u) return matchedState();
        at.next = byte;
        std::vector<std::uint32_t>& threads = threads_;
        withNewAttempt(key, at, threads);
        if (close(threads, at)) return matchedState();
        const bool isBreak = nfa_.breakBytes.test(byte);
        // The next key: the flags, then the threads in order.
        std::vector<std::uint32_t>& next = next_;
        next.assign(1, (nfa_.usesWords && word_[byte]) ? 2u : 0u);
        for (std::uint32_t t : threads) {
            if (t == tail_) {
                if (isBreak) next.push_back(tail_);
                continue;
            }
            const bool waiting = (t & 1u) != 0;
            const PatternNfa::Node& node = nfa_.nodes[t / 2];
            if (node.set < 0 || !nfa_.sets[node.set].test(byte)) continue;
            if (waiting && !isBreak) continue;
            next.push_back(static_cast<std::uint32_t>(node.byteTo) * 2 + (waiting ? 1u : 0u));
        }
        std::sort(next.begin() + 1, next.end());
        next.erase(std::unique(next.begin() + 1, next.end()), next.end());
        return idOf(next);
    }

    State matchedState() { return idOf({4u}); }

    State idOf(const std::vector<std::uint32_t>& key)
    {
        const auto known = ids_.find(key);
        if (known != ids_.end()) return known->second;
        const State id = static_cast<State>(keys_.size());
        ids_.emplace(key, id);
        keys_.push_back(key);
        if (keys_.size() > AUTOMATON_STATE_BUDGET) throw AutomatonOverBudget();
        return id;
    }

    struct KeyHash {
        std::size_t operator()(const std::vector<std::uint32_t>& key) const
        {
            std::uint64_t h = 0xCBF29CE484222325u;
            for (const std::uint32_t v : key) h = (h ^ v) * 0x100000001B3u;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };

    const PatternNfa& nfa_;
    const PatternTree& tree_;
    bool onlyListedBreaks_;
    const ByteSet& word_;
    std::uint32_t tail_ = 0;
    ByteClasses classes_;
    std::vector<int> representatives_;
    std::unordered_map<std::vector<std::uint32_t>, State, KeyHash> ids_;
    std::vector<std::vector<std::uint32_t>> keys_;
    std::vector<State> table_;
    std::vector<char> accepting_;
    std::vector<std::uint32_t> seen_;
    std::uint32_t round_ = 0;
    std::vector<std::uint32_t> threads_, todo_, next_;  // reused from one step to the next
};

// True when \Z could hold before a byte other than CR and LF in a place
// where the library may consult its tables first; elsewhere the build that
// keeps to the tables is the same build.
bool breaksBeyondTables(const PatternNfa& nfa)
{
    if (!nfa.usesBreaks) return false;
    ByteSet others = nfa.breakBytes;
    others.reset('\n');
    others.reset('\r');
    if (others.none()) return false;
    for (const PatternNfa::Node& node : nfa.nodes) {
        for (const PatternNfa::Move& move : node.moves) {
            if (move.condition == Condition::BreaksToEnd && move.exposed) return true;
        }
    }
    return false;
}

}  // namespace

SearchAutomaton buildSearchAutomaton(const PatternTree& tree)
{
    SearchAutomaton result;
    if (!tree.parsed) {
        result.whyNot = "the pattern does not compile (" + tree.error + ")";
        return result;
    }
    try {
        const NfaBuild build = buildPatternNfa(tree.root);
        result.texts = SearchBuilder(build.nfa, tree, false).run();
        result.analysed = build.inexact.empty();
        result.whyNot = build.inexact;
        if (result.analysed && breaksBeyondTables(build.nfa)) {
            // The library's tables of where a match can go on list only CR
            // and LF for \Z, and it may consult them where a \Z comes first
            // after a branch, a repeat or the start: there, before another
            // line break (FF, or a byte folded to one), \Z may fail. When
            // failing there makes no difference to what is found, the
            // answer is exact either way.
            const ByteAutomaton listed = SearchBuilder(build.nfa, tree, true).run();
            if (!ByteAutomaton::minus(result.texts, listed).isEmpty()) {
                result.analysed = false;
                result.whyNot = "\\Z before a form feed holds in some places of this pattern and not in others, "
                                "which the analysis does not follow";
            }
        }
        result.widened = !result.analysed;
    } catch (const AutomatonOverBudget&) {
        result = SearchAutomaton();
        result.overBudget = true;
        result.whyNot = "its automaton would need more than " + std::to_string(AUTOMATON_STATE_BUDGET) +
                        " states, the analysis' limit";
    }
    return result;
}
