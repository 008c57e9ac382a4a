// The lint's findings as quorvex-check prints them: a line of words each,
// "PATH:LINE: message [KIND]", in the output encoding; or, for scripts that
// keep a configuration under review, one JSON object per finding in UTF-8, as
// one JSON document or as JSON Lines.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "lint_finding.h"
#include "options.h"

// The report of `findings` on the configuration `path` (as the command line
// gave it), whole, in `format`; the text form in `encoding`.
std::string lintReport(const std::string& path, const std::vector<LintFinding>& findings, LintFormat format,
                       OutputEncoding encoding);
