// One pattern, read once for every question asked of it: its text, its
// compiled form, its tree, and the automata built from the tree. Every
// analysis takes this object rather than the text, so that a pattern is
// compiled and read once however many analyses look at it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "ambiguity.h"
#include "pattern.h"
#include "pattern_automaton.h"
#include "regex_node.h"

// How many ambiguous loops ambiguousLoops() keeps: enough for the loops an
// office writes, few enough that a long configuration is analysed fast.
constexpr std::size_t AMBIGUOUS_LOOPS_KEPT = 4;

// What it costs:
// - Creating one from a compiled pattern copies the text and nothing more;
//   the compiled pattern is borrowed. Creating one from a text alone
//   compiles it (the engine's compile, the dearest step of a configuration's
//   load), once.
// - tree() reads the text the first time it is asked for: one pass over it,
//   no compile (the compiled form says where the search tries a match).
// - searchAutomaton() and ambiguousLoops() are built from the tree the first
//   time they are asked for and kept. They are the dear parts: up to
//   AUTOMATON_STATE_BUDGET states of 256 entries, and searches bounded by
//   the AMBIGUITY_*_BUDGET figures. A question never asked costs nothing.
// - What is built is kept until the object goes: keep one only while its
//   questions are asked, not one per rule of a whole configuration.
// The first request of each part builds it, so one object must not be asked
// from two threads at once. A part whose building throws (out of memory)
// is not kept, and the next request tries again.
class AnalysedPattern {
public:
    // A pattern compiled by compilePattern from `source` (the configuration
    // parse's). `compiled` is borrowed and must outlive this object.
    AnalysedPattern(std::string source, const Pattern& compiled);
    AnalysedPattern(std::string source, const Pattern&& temporary) = delete;
    // A pattern known only by its text: compiled here. When the library
    // refuses it, compiles() is false, tree() says why (parsed false, error
    // the library's message), the automaton is not analysed and there are
    // no loops.
    explicit AnalysedPattern(std::string source);

    AnalysedPattern(AnalysedPattern&&) noexcept;
    AnalysedPattern& operator=(AnalysedPattern&&) noexcept;
    ~AnalysedPattern();

    const std::string& source() const { return source_; }
    bool compiles() const { return compiled_ != nullptr; }
    // Only when compiles().
    const Pattern& compiled() const { return *compiled_; }

    const PatternTree& tree() const;
    // Where the search finds the pattern (pattern_automaton.h).
    const SearchAutomaton& searchAutomaton() const;
    // The loops of the tree a backtracking search can run away in
    // (ambiguity.h), at most AMBIGUOUS_LOOPS_KEPT; none when the pattern does
    // not compile. Their node pointers point into tree().
    const std::vector<AmbiguousLoop>& ambiguousLoops() const;

private:
    struct Built;
    Built& built() const;

    std::string source_;
    std::unique_ptr<const Pattern> owned_;  // set when compiled here
    const Pattern* compiled_ = nullptr;
    std::string error_;  // the library's message when it refuses the text
    // On the heap, so that the nodes the loops point to stay where they are
    // when the object moves; made on the first request.
    mutable std::unique_ptr<Built> built_;
};
