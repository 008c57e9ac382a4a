// The configuration lint: every line that the plug-in skips without a word or
// that has no effect, and every pattern that allows more than it seems to.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"

struct LintMessage {
    unsigned line = 0;
    std::string text;  // without path, line number or line end
    // The finding's short stable name, printed with it so that an
    // administrator who has reviewed it can accept it in the file: a comment
    // "# quorvex-check: accept NAME" on the line right above the finding's
    // line. Names in use: skipped-line, ctrl-z, any-domain, other-domain,
    // other-sender, not-analysed, analysis-fault, never-matches, gives-up,
    // utf8-file, full-width, no-rules, not-a-header, pattern-hint.
    std::string kind;
};

// Parses `bytes` as the plug-in would and returns the findings in line order.
std::vector<LintMessage> lintConfig(const std::string& bytes, OutputEncoding encoding);
