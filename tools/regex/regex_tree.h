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

// The steps of `pattern` as compilePattern(pattern, letterCase) would
// compile them, read from the text alone; a pattern this reader cannot
// read as the library does is one Unsupported node that says why.
RegexNode readPatternSteps(const std::string& pattern, LetterCase letterCase);

// How many pattern texts this process has read into steps (each
// parsePatternTree reads one).
unsigned long patternTreeReads();
