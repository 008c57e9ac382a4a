// Findings that an administrator has reviewed and means (one sender that may
// write to anyone): a comment "# quorvex-check: accept KIND ..." on the line
// right above a finding's line accepts the findings of those kinds there,
// where the kinds table lets an acceptance silence them. The plug-in skips
// the comment like any other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lint_finding.h"

// `findings` of the configuration `bytes` without the accepted ones, plus a
// finding for every acceptance or part of one that accepts nothing (so that
// stale acceptances do not pile up and misspelt ones do not go unnoticed)
// and for every comment that looks like an acceptance and is none; in line
// order.
std::vector<LintFinding> applyAcceptances(const std::string& bytes, std::vector<LintFinding> findings);

// The kind nearest to `name` by edits, when one is near enough to have been
// meant.
std::optional<LintKind> nearestLintKind(const std::string& name);
