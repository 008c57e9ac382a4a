// One finding of the lint, as the lint's parts hand it on and the command
// line prints it.
#pragma once

#include <string>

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
