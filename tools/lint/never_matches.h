// The lint's finding for a rule pattern that no entry with an address (an
// ASCII '@') can ever match, so
// that every address it was written for is refused: from the pattern's
// search automaton, with the cause named where the pattern text shows it
// (text after the end anchor, a full-width character where an ASCII one was
// meant).
#pragma once

#include <optional>
#include <string>

#include "analysed_pattern.h"
#include "encoding.h"

// The message, or nothing when some entry can match (or the analysis could
// not tell).
std::optional<std::string> neverMatches(const AnalysedPattern& pattern, OutputEncoding encoding);
