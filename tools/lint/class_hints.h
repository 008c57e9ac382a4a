// The lint's hint on character classes that reach beyond ASCII: in the
// Japanese locale \w, [[:alpha:]] and their kind also match bytes of
// Shift_JIS characters, which a writer who means letters and digits of an
// address rarely expects.
#pragma once

#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "encoding.h"

// One reason for every class that `pattern` uses as a member (not negated)
// and that the pattern engine lets match a byte above ASCII where it is
// written, naming the class and the ASCII set to write instead; without the
// "pattern ..." prefix. A class written twice is named once.
std::vector<std::string> classHints(const AnalysedPattern& pattern, OutputEncoding encoding);
