// Entries on which the pattern library gives up its search (and counts it
// as not found): of realistic length, built from the pattern's ambiguous
// loops; and long ones, past the length at which the library's budget
// stops growing with the text. Each is confirmed on the engine before it
// is returned.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ambiguity.h"
#include "analysed_pattern.h"
#include "long_text_risk.h"
#include "node_texts.h"

// The longest text findGivesUpText tries.
constexpr std::size_t GIVES_UP_MAX_TEXT = AMBIGUITY_TEXT_BYTES;
// The longest text findLongGivesUpText tries for an entry: far past the
// length at which the library's budget stops growing.
constexpr std::size_t LONG_TEXT_MAX_BYTES = std::size_t{1} << 20;
// GivesUpText::loop of a long text that walks round the repeated group its
// LongTextRisk names rather than an ambiguous loop.
constexpr std::size_t RISKY_REPEAT = static_cast<std::size_t>(-1);

struct GivesUpText {
    // text == prefix + pump repeated `count` times + suffix, and the engine
    // gave up on it.
    std::string text;
    std::string prefix;
    std::string pump;
    std::size_t count = 0;
    std::string suffix;
    // Which of the pattern's ambiguousLoops() the text walks round, or
    // RISKY_REPEAT.
    std::size_t loop = 0;

    // The text's length, from its parts.
    std::size_t length() const { return prefix.size() + pump.size() * count + suffix.size(); }
};

// A text of at most GIVES_UP_MAX_TEXT bytes on which the search of
// pattern.compiled() gives up, or nothing when the analysis finds none (it
// looks where the pattern's automaton is ambiguous, at its ambiguous loops;
// a pattern it cannot read gives nothing).
std::optional<GivesUpText> findGivesUpText(const AnalysedPattern& pattern);

// A text of more than GIVES_UP_MAX_TEXT and at most `maxBytes` bytes on
// which the search gives up although the pattern's search automaton finds
// the pattern in it: an entry the pattern is written to allow, refused.
// It walks round the repeated group `risk` names (longTextRisk(pattern)) or
// an ambiguous loop tens of thousands of times, and ends the shortest way to
// a text the pattern is found in. Nothing when `risk` is of neither kind,
// when the search automaton is not exact, or when the engine finishes every
// text tried: a pattern that is no risk costs nothing, one that is costs a
// few searches of long texts, and a search that gives up costs up to the
// library's whole step budget.
std::optional<GivesUpText> findLongGivesUpText(const AnalysedPattern& pattern, const LongTextRisk& risk,
                                               std::size_t maxBytes);
