// The kinds of the lint's findings: the one place where a kind is named,
// said in a line and marked as one that an acceptance comment may silence
// or not. The printed names, --help, the guides and the acceptances all read
// this table.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "mail_reach.h"

enum class LintKind {
    NoRules,
    Utf8File,
    Utf16File,
    CtrlZ,
    SkippedLine,
    FullWidth,
    NotAHeader,
    RepeatedSection,
    NeverMatches,
    AnyDomain,
    OtherDomain,
    OtherSender,
    GivesUp,
    PatternHint,
    NotAnalysed,
    AnalysisFault,
    UnusedAccept,
    UnknownKind,
    NotAnAccept,
};

struct LintKindRow {
    LintKind kind;
    const char* name;     // as printed in "[...]" and written after "accept"
    const char* meaning;  // one line for --help
    // An acceptance may silence findings that can describe what a writer
    // means; never a fault of the tool, a file the plug-in reads otherwise
    // than written, or what is said about acceptances themselves.
    bool acceptable;
};

// Every kind, in the order of LintKind, which --help follows.
extern const LintKindRow LINT_KINDS[];
extern const std::size_t LINT_KIND_COUNT;

const LintKindRow& lintKindRow(LintKind kind);

inline const char* lintKindName(LintKind kind)
{
    return lintKindRow(kind).name;
}

// The kind printed as `name`, exactly; nothing for any other text.
std::optional<LintKind> lintKindNamed(const std::string& name);

// The kind of a finding on where a pattern's mail can go.
LintKind reachKind(ReachFinding::Kind kind);
