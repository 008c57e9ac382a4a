// Where a backtracking search of a pattern can run away: the pattern as a
// position automaton over bytes (one state per byte step of the tree, moves
// counted with their multiplicity, so that a text two nested repeats can
// both take shows as two paths), and the loops in it that a text can walk in
// exponentially or polynomially many ways. Each loop comes with the texts
// that walk it; whether the engine really gives up is for the caller to try.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "regex_tree.h"

struct AmbiguousLoop {
    enum class Degree {
        Exponential,  // a state with two different paths to itself over `pump`
        Polynomial,   // two looping states p, q with p->p, p->q, q->q over `pump`
        Bounded,      // no loop (bounded repeats), but the pump repeated has very many paths
    };
    Degree degree = Degree::Exponential;
    std::string prefix;  // a shortest text that reaches the loop from the start
    std::string pump;    // the text walked around the loop, never empty
    // Bytes that no step of the pattern takes after the pump: a suffix made of
    // one of them makes every path through the loop fail.
    std::string stoppers;
    // The tree nodes behind the loop, for the rewrite hint: the innermost
    // repeat that holds the whole loop, and whether the two paths part at an
    // inner repeat or at an alternative.
    const RegexNode* outerRepeat = nullptr;
    const RegexNode* innerRepeat = nullptr;
    const RegexNode* alternation = nullptr;
};

// Most byte steps the position automaton may have (repeats with bounds are
// written out); a larger pattern gets no loops rather than a slow lint.
constexpr std::size_t AMBIGUITY_POSITION_BUDGET = 600;
// Most pairs or triples of states one search of the analysis may visit.
constexpr std::size_t AMBIGUITY_VISIT_BUDGET = 400000;
// Paths, summed over the bytes of a text, above which a text is worth
// trying on the engine although the automaton has no ambiguous loop: bounded
// repeats inside bounded repeats ((\w{1,20}\.?){1,10}) split a text in
// finitely but very many ways. Well below what the engine allows a search.
constexpr double HEAVY_PATH_COUNT = 1e5;
// The longest text the analysis builds: the longest address a mail client
// sends.
constexpr std::size_t AMBIGUITY_TEXT_BYTES = 254;

// The ambiguous loops of `root`, exponential ones first, then polynomial,
// then (when there are none) pumps of bounded repeats with very many paths;
// at most `limit`.
// Constructs the analysis does not model are read as what can only find more
// (a look-around as the empty text, a back-reference as any text, an atomic
// group or a possessive repeat as a plain one), so a loop may be one the
// engine never walks: only a confirmed text counts.
std::vector<AmbiguousLoop> findAmbiguousLoops(const RegexNode& root, std::size_t limit);
