// A pattern tree as a non-deterministic automaton over bytes whose moves
// without a byte may carry a condition on the position (start or end of
// the text, a word boundary, what the next byte is not), so that anchors and
// \b keep their exact meaning. Internal to the search automaton.
#pragma once

#include <string>
#include <vector>

#include "regex_tree.h"

struct PatternNfa {
    enum class Condition {
        None,          // a plain move
        TextStart,
        TextEnd,
        BreaksToEnd,   // \Z: only line-break bytes (breakBytes) from here to the end
        WordBoundary,
        NotWordBoundary,
        WordStart,
        WordEnd,
        NextNotIn,     // the next byte is not in sets[set], or the text ends here
    };
    struct Move {
        Condition condition = Condition::None;
        int set = -1;  // NextNotIn
        int to = 0;
        // BreaksToEnd: the \Z is the first thing after a branch, a repeat or
        // the start, where the library may consult its table of where a
        // match can go on before it tries the \Z.
        bool exposed = false;
    };
    struct Node {
        int set = -1;  // index into sets: the bytes that lead to `byteTo`
        int byteTo = -1;
        std::vector<Move> moves;
    };

    std::vector<Node> nodes;
    std::vector<ByteSet> sets;
    int start = 0;
    int final = 0;
    bool usesWords = false;
    bool usesBreaks = false;
    ByteSet breakBytes;
};

struct NfaBuild {
    PatternNfa nfa;
    // Empty when the automaton is exact; else why it is not, and then the
    // automaton was built widened (every construct not followed exactly
    // replaced by one that can only match more).
    std::string inexact;
};

// Throws AutomatonOverBudget when the automaton grows past the budget.
NfaBuild buildPatternNfa(const RegexNode& root);
