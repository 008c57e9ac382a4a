// Entries of realistic length on which the pattern library gives up its
// search (and counts it as not found): built from the pattern's
// ambiguous loops, each confirmed on the engine before it is reported.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "ambiguity.h"
#include "pattern.h"
#include "pattern_label.h"

// The longest text the lint tries.
constexpr std::size_t GIVES_UP_MAX_TEXT = AMBIGUITY_TEXT_BYTES;

// What in the pattern lets the search run away, for the advice on how to
// rewrite it: the repeats and alternatives as written in the pattern.
struct RunawayLoop {
    enum class Form {
        SharedUnnamed,  // two repeats take the same text; which ones is not known
        Shared,         // the repeats `outer` and `inner` take the same text
        ManyWays,       // some part takes a text in many ways; which one is not known
        Nested,         // the repeat `outer` holds the repeat `inner`
        Alternatives,   // the alternatives `alternation` under the repeat `outer` overlap
        Repeat,         // the repeat `outer` takes a text in more than one way
    };
    Form form = Form::ManyWays;
    std::string outer;
    std::string inner;
    std::string alternation;
    std::string bracket;  // for Nested: one class of the bytes inside, when it reads as advice
};

struct GivesUpText {
    // text == prefix + pump repeated `count` times + suffix, and the engine
    // gave up on it.
    std::string text;
    std::string prefix;
    std::string pump;
    std::size_t count = 0;
    std::string suffix;
    RunawayLoop loop;
};

// A text of at most GIVES_UP_MAX_TEXT bytes on which patternFound(compiled,
// ...) throws, or nothing when the analysis finds none (it looks where the
// pattern's automaton is ambiguous; a pattern it cannot read gives nothing).
std::optional<GivesUpText> findGivesUpText(const std::string& source, const Pattern& compiled);

// The lint's finding: the pattern and the text its search gives up on.
struct GivesUpFinding {
    PatternSubject subject;
    GivesUpText found;
};

// The finding for `source` (a recipient pattern or a section name);
// nothing when no text is found.
std::optional<GivesUpFinding> givesUpFinding(const std::string& source, const Pattern& compiled,
                                             bool addressPattern);

// True when the engine gives up its search for `compiled` in `text`.
bool engineGivesUp(const Pattern& compiled, const std::string& text);

// `pump` written `count` times.
std::string repeatedText(const std::string& pump, std::size_t count);
