// A finding as one value to compare: what two files' lints found alike is
// the same kind with the same data (the pattern, the example the engine
// confirmed, the cause), wherever in its file it stands.
#pragma once

#include <string>

#include "lint_finding.h"

// The kind and the data of `finding`, leaving out the lines it names.
std::string findingKey(const LintFinding& finding);
