// Why the pattern library may give up its search of a rule on long entries,
// in words for an administrator: the claims of the comparison and of the
// lines over sets that stop at the entries tried on the engine say so.
#pragma once

#include <string>

#include "encoding.h"
#include "long_text_risk.h"

// "the repeat "([a-z]|\.)+" keeps a record per round on the library's
// stack", quoted for `encoding`.
std::string longEntryRiskWords(const LongTextRisk& risk, OutputEncoding encoding);
