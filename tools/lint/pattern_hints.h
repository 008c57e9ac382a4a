// Heuristics on one pattern of the configuration: ways in which a pattern
// that compiles still allows more than its writer meant.
#pragma once

#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "encoding.h"

// Warnings about `pattern`, each a one-line message: ways in which a
// pattern that compiles still means something else than its writer meant
// (where its mail can go is decided apart, in mail_reach.h). `addressPattern`
// is true for ALL/TO/CC/BCC values, false for section names, and the messages
// speak of entries or of sender texts accordingly. A pattern that does not
// compile gets the warnings that need no tree.
std::vector<std::string> patternHints(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding);

// Only the Shift_JIS warning: for values that did not compile or that sit on
// lines without effect, where the other hints would be noise.
std::vector<std::string> shiftJisHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding);
