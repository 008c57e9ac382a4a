// Entries of realistic length on which the pattern library gives up its
// search (and counts it as not found): built from the pattern's
// ambiguous loops, each confirmed on the engine before it is reported.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ambiguity.h"
#include "analysed_pattern.h"
#include "encoding.h"
#include "pattern.h"

// The longest text the lint tries.
constexpr std::size_t GIVES_UP_MAX_TEXT = AMBIGUITY_TEXT_BYTES;

struct GivesUpText {
    // text == prefix + pump repeated `count` times + suffix, and the engine
    // gave up on it.
    std::string text;
    std::string prefix;
    std::string pump;
    std::size_t count = 0;
    std::string suffix;
    // What in the pattern lets the search run away and how to rewrite it,
    // in words for an administrator.
    std::string hint;
};

// A text of at most GIVES_UP_MAX_TEXT bytes on which patternFound(
// pattern.compiled(), ...) throws, or nothing when the analysis finds none (it
// looks where the pattern's automaton is ambiguous, at its ambiguous loops;
// a pattern it cannot read gives nothing).
std::optional<GivesUpText> findGivesUpText(const AnalysedPattern& pattern, OutputEncoding encoding);

// The lint's finding for `pattern` (a recipient pattern or a section name),
// without the "FILE:LINE: " prefix; nothing when no text is found.
std::optional<std::string> givesUpFinding(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding);

// True when the engine gives up its search for `compiled` in `text`.
bool engineGivesUp(const Pattern& compiled, const std::string& text);

// `pump` written `count` times.
std::string repeatedText(const std::string& pump, std::size_t count);
