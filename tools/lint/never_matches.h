// The lint's finding for a rule pattern that no entry with an address (an
// ASCII '@') can ever match, so
// that every address it was written for is refused: from the pattern's
// search automaton, with the cause named where the pattern text shows it
// (patterns joined by ";", text after the end anchor, a full-width
// character where an ASCII one was meant).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "pattern_label.h"

struct NeverMatch {
    enum class Cause {
        FullWidthAt,      // "＠" where an address has "@"
        FullWidthDollar,  // "＄" where the end anchor "$" was meant
        FullWidthSpace,   // a full-width space, which no address holds
        Joined,           // patterns joined by ";" on one rule line, as a list is written
        AfterEnd,         // text after the end anchor
        Unknown,
    };
    PatternSubject subject;
    Cause cause = Cause::Unknown;
    std::string rest;    // for AfterEnd: the text after the anchor
    std::string anchor;  // for AfterEnd: the anchor as written ("$", "\z")
    bool comment = false;  // for AfterEnd: the rest reads as a comment ("  # ...")
    std::vector<std::string> joined;  // for Joined: the patterns between the ";", as written
};

// The finding, or nothing when some entry can match (or the analysis could
// not tell).
std::optional<NeverMatch> neverMatches(const AnalysedPattern& pattern);
