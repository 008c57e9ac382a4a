// The configuration lint: every line that the plug-in skips without a word or
// that has no effect, and every pattern that allows more than it seems to.
#pragma once

#include <string>
#include <vector>

#include "lint_finding.h"

// Parses `bytes` as the plug-in would and returns the findings in line order,
// as data; lint_words.h makes their words.
std::vector<LintFinding> lintConfig(const std::string& bytes);
