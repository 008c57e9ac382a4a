// The table of the lint's kinds, in the order of the enumeration, so that a
// kind finds its row by its value. A row's meaning is kept short enough for
// one line of --help after the name and its acceptance column.
#include "lint_kinds.h"

constexpr LintKindRow LINT_KINDS[] = {
    {LintKind::NoRules, "no-rules", "no rule counts: every send with a recipient is refused", false},
    {LintKind::Utf8File, "utf8-file", "the file is saved as UTF-8; the plug-in reads Shift_JIS", false},
    {LintKind::Utf16File, "utf16-file", "the file is saved as UTF-16; the plug-in reads Shift_JIS", false},
    {LintKind::CtrlZ, "ctrl-z", "a Ctrl-Z byte ends the file: the text after it is lost", true},
    {LintKind::SkippedLine, "skipped-line", "a line the plug-in skips, or one without effect", true},
    {LintKind::FullWidth, "full-width", "a key, sign, bracket or address letter typed full-width", true},
    {LintKind::NotAHeader, "not-a-header", "a line that looks like a section header but is none", true},
    {LintKind::RepeatedSection, "section-twice", "a section written twice, whose blocks never combine", true},
    {LintKind::NeverMatches, "never-matches", "a rule that can never match an address", true},
    {LintKind::AnyDomain, "any-domain", "a rule that names no domain and allows mail to any", true},
    {LintKind::OtherDomain, "other-domain", "a rule that allows mail to a domain it does not name", true},
    {LintKind::OtherSender, "other-sender", "a section selecting a mailbox it does not name, or none", true},
    {LintKind::GivesUp, "gives-up", "an entry or sender on whose search the library gives up", true},
    {LintKind::PatternHint, "pattern-hint", "a pattern that may mean other than it seems", true},
    {LintKind::NotAnalysed, "not-analysed", "a pattern the analysis cannot follow", true},
    {LintKind::AnalysisFault, "analysis-fault", "the analysis and the pattern engine disagree: report it", false},
    {LintKind::UnusedAccept, "unused-accept", "an acceptance that accepts nothing", false},
    {LintKind::UnknownKind, "unknown-kind", "an acceptance that names no kind of this table", false},
    {LintKind::NotAnAccept, "not-an-accept", "a comment that looks like an acceptance but is none", false},
};
const std::size_t LINT_KIND_COUNT = sizeof LINT_KINDS / sizeof LINT_KINDS[0];

namespace {

// Row i is the kind whose value is i, one row for every kind.
constexpr bool rowsInEnumOrder()
{
    for (std::size_t i = 0; i < sizeof LINT_KINDS / sizeof LINT_KINDS[0]; ++i) {
        if (static_cast<std::size_t>(LINT_KINDS[i].kind) != i) return false;
    }
    return true;
}
static_assert(rowsInEnumOrder(), "the rows of LINT_KINDS stand in the order of LintKind");
static_assert(sizeof LINT_KINDS / sizeof LINT_KINDS[0] == static_cast<std::size_t>(LintKind::NotAnAccept) + 1,
              "every LintKind has its row");

}  // namespace

const LintKindRow& lintKindRow(LintKind kind)
{
    return LINT_KINDS[static_cast<std::size_t>(kind)];
}

std::optional<LintKind> lintKindNamed(const std::string& name)
{
    for (const LintKindRow& row : LINT_KINDS) {
        if (name == row.name) return row.kind;
    }
    return std::nullopt;
}

LintKind reachKind(ReachFinding::Kind kind)
{
    switch (kind) {
    case ReachFinding::Kind::AnyDomain: return LintKind::AnyDomain;
    case ReachFinding::Kind::OtherDomain: return LintKind::OtherDomain;
    case ReachFinding::Kind::OtherSender: return LintKind::OtherSender;
    case ReachFinding::Kind::AnalysisFault: return LintKind::AnalysisFault;
    case ReachFinding::Kind::NotAnalysed: break;
    }
    return LintKind::NotAnalysed;
}
