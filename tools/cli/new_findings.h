// The lint's findings that an edit brings, for the end of a comparison: the
// findings of the new file that the old file's lint does not have.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "lint_finding.h"

// "new lint finding: PATH:LINE: TEXT [KIND]" for each finding of `after`
// (the file at `afterPath`) that `before` does not have: the same kind and
// data, wherever its line; how the file is saved is left out, which the run
// says first.
std::vector<std::string> newLintFindings(const std::vector<LintFinding>& before, const std::vector<LintFinding>& after,
                                         const std::string& afterPath, OutputEncoding encoding);
