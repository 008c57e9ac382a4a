// Heuristics on one pattern of the configuration: ways in which a pattern
// that compiles still allows more than its writer meant.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "pattern.h"

// Warnings about `pattern`, whose compiled form is `compiled`, each a one-line
// message. `addressPattern` is true for ALL/TO/CC/BCC values, false for
// section names; both are expected to be anchored at both ends (see
// pattern_reach.h), and the messages speak of entries or of sender texts
// accordingly.
std::vector<std::string> patternHints(const std::string& pattern, const Pattern& compiled, bool addressPattern,
                                      OutputEncoding encoding);

// The same for a pattern that is compiled here; one that does not compile
// gets the warnings that need no compiled form.
std::vector<std::string> patternHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding);

// Only the Shift_JIS warning: for values that did not compile or that sit on
// lines without effect, where the other hints would be noise.
std::vector<std::string> shiftJisHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding);
