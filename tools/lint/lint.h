// The configuration lint: every line that the plug-in skips without a word or
// that has no effect, and every pattern that allows more than it seems to.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "lint_message.h"

// Parses `bytes` as the plug-in would and returns the findings in line order.
std::vector<LintMessage> lintConfig(const std::string& bytes, OutputEncoding encoding);
