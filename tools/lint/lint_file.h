// The lint's findings about the file as a whole: saved as UTF-8 or UTF-16
// where the plug-in reads Shift_JIS, and no rule at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lint_finding.h"

// True when `text` starts with a UTF-8 byte-order mark.
bool startsWithBom(const std::string& text);

// Adds to `findings` a "utf8-file" finding when `bytes` looks like UTF-8 (at
// line 1 with a byte-order mark, else at the first rule or header line that
// holds non-ASCII text), and a "no-rules" finding at line 1 when `noRules`
// (the parse committed no rule at all).
void addFileFindings(const std::string& bytes, bool noRules, std::vector<LintFinding>& findings);

// The finding on how `bytes` were saved, where the plug-in reads them
// otherwise: "utf16-file" at line 1, or the "utf8-file" of addFileFindings;
// none for a file the plug-in reads as written.
std::optional<LintFinding> encodingFinding(const std::string& bytes);
