// One finding of the lint, as the lint's parts hand it on and the command
// line prints it.
#pragma once

#include <optional>
#include <string>

#include "lint_kinds.h"

struct LintMessage {
    unsigned line = 0;
    std::string text;  // without path, line number or line end
    // Printed with the finding, so that an administrator who has reviewed it
    // can accept it in the file (lint_accept.h).
    LintKind kind = LintKind::SkippedLine;
    // The text that the finding shows as getting through, as the plug-in
    // sees it, when the pattern engine confirmed it.
    std::optional<std::string> example;
};
