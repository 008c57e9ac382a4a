// Entries of realistic length on which the pattern library gives up its
// search (and counts it as not found): built from the pattern's ambiguous
// loops, each confirmed on the engine before it is returned.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ambiguity.h"
#include "analysed_pattern.h"

// The longest text tried.
constexpr std::size_t GIVES_UP_MAX_TEXT = AMBIGUITY_TEXT_BYTES;

struct GivesUpText {
    // text == prefix + pump repeated `count` times + suffix, and the engine
    // gave up on it.
    std::string text;
    std::string prefix;
    std::string pump;
    std::size_t count = 0;
    std::string suffix;
    // Which of the pattern's ambiguousLoops() the text walks round.
    std::size_t loop = 0;
};

// A text of at most GIVES_UP_MAX_TEXT bytes on which the search of
// pattern.compiled() gives up, or nothing when the analysis finds none (it
// looks where the pattern's automaton is ambiguous, at its ambiguous loops;
// a pattern it cannot read gives nothing).
std::optional<GivesUpText> findGivesUpText(const AnalysedPattern& pattern);

// `pump` written `count` times.
std::string repeatedText(const std::string& pump, std::size_t count);
