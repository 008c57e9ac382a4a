// Findings that an administrator has reviewed and means (one sender that may
// write to anyone): a comment "# quorvex-check: accept KIND ..." on the line
// right above a finding's line accepts the findings of those kinds there.
// The plug-in skips the comment like any other.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "lint_message.h"

// `findings` of the configuration `bytes` without the accepted ones, plus an
// "unused-accept" finding for every kind named in an acceptance that accepts
// nothing, so that stale acceptances do not pile up; in line order. Kinds
// are quoted in `encoding`.
std::vector<LintMessage> applyAcceptances(const std::string& bytes, std::vector<LintMessage> findings,
                                          OutputEncoding encoding);
