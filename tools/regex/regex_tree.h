// A pattern read into a tree as the plug-in's pattern library reads it, for
// the analysis: every byte set already holds what the compiled traits and
// the flags in force ((?i), (?x), ...) make it match, so the tree alone
// says which bytes each step takes. Constructs the analysis cannot model stay
// in the tree as Unsupported nodes that say why.
#pragma once

#include <string>

#include "pattern.h"
#include "regex_node.h"

// Reads `pattern`, which compilePattern compiled into `compiled`: the reading
// takes from the compiled form only where the search tries a match, and
// compiles nothing.
PatternTree parsePatternTree(const std::string& pattern, const Pattern& compiled);

// Compiles `pattern` as compilePattern does (PATTERN_SYNTAX, the traits
// compiled in) and reads it. A pattern the library refuses gives parsed ==
// false and its message.
PatternTree parsePatternTree(const std::string& pattern);
