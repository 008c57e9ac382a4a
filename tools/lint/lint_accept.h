// Findings that an administrator has reviewed and means (one sender that may
// write to anyone): a comment "# quorvex-check: accept KIND ..." on the line
// right above a finding's line accepts the findings of those kinds there,
// where the kinds table lets an acceptance silence them. The plug-in skips
// the comment like any other.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accept_comment.h"
#include "encoding.h"
#include "lint_kinds.h"
#include "lint_message.h"

// What is wrong with an acceptance, or with a comment that looks like one.
struct AcceptFinding {
    enum class Form {
        NamesNothing,    // no kind after "accept"
        AcceptsNothing,  // a kind that has no finding on the line below
        NeverAccepted,   // a kind that no acceptance may silence
        UnknownKind,     // a name that is no kind
        LookAlike,       // not read as an acceptance at all
    };
    Form form = Form::NamesNothing;
    unsigned below = 0;                // the line the acceptance speaks for
    std::string kind;                  // the name as written
    std::optional<LintKind> nearest;   // for UnknownKind: the kind probably meant
    AcceptComment comment;             // for LookAlike
};

// `findings` of the configuration `bytes` without the accepted ones, plus a
// finding for every acceptance or part of one that accepts nothing (so that
// stale acceptances do not pile up and misspelt ones do not go unnoticed)
// and for every comment that looks like an acceptance and is none; in line
// order. Kinds are quoted in `encoding`.
std::vector<LintMessage> applyAcceptances(const std::string& bytes, std::vector<LintMessage> findings,
                                          OutputEncoding encoding);

// The kind nearest to `name` by edits, when one is near enough to have been
// meant.
std::optional<LintKind> nearestLintKind(const std::string& name);

// The words of an acceptance finding, in `encoding`.
std::string acceptWords(const AcceptFinding& finding, OutputEncoding encoding);
