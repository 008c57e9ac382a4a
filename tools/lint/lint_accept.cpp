// The acceptances are read from the lines as the plug-in numbers them (up to
// a Ctrl-Z byte, lines ending at LF). A name in an acceptance is matched with
// the kinds table exactly; one that is no kind is named with the kind it is
// nearest to, case folded, since a kind written wrong accepts nothing.
#include "lint_accept.h"

#include <algorithm>
#include <map>

#include "edit_distance.h"
#include "text_lines.h"

namespace {

struct Acceptance {
    std::vector<std::string> kinds;
    std::vector<bool> used;
};

LintFinding acceptFinding(unsigned line, LintKind kind, const AcceptFinding& finding)
{
    return LintFinding{kind, line, finding};
}

// The findings on one acceptance's names, after the findings below it were
// matched with them.
void judgeAcceptance(unsigned line, const Acceptance& acceptance, std::vector<LintFinding>& out)
{
    AcceptFinding finding;
    finding.below = line + 1;
    if (acceptance.kinds.empty()) {
        out.push_back(acceptFinding(line, LintKind::UnusedAccept, finding));
        return;
    }
    for (std::size_t i = 0; i < acceptance.kinds.size(); ++i) {
        if (acceptance.used[i]) continue;
        finding.kind = acceptance.kinds[i];
        const std::optional<LintKind> kind = lintKindNamed(finding.kind);
        if (!kind) {
            finding.form = AcceptFinding::Form::UnknownKind;
            finding.nearest = nearestLintKind(finding.kind);
            out.push_back(acceptFinding(line, LintKind::UnknownKind, finding));
            continue;
        }
        finding.form = lintKindRow(*kind).acceptable ? AcceptFinding::Form::AcceptsNothing
                                                     : AcceptFinding::Form::NeverAccepted;
        out.push_back(acceptFinding(line, LintKind::UnusedAccept, finding));
    }
}

}  // namespace

std::optional<LintKind> nearestLintKind(const std::string& name)
{
    const std::string folded = asciiLower(name);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < LINT_KIND_COUNT; ++i) names.push_back(LINT_KINDS[i].name);
    const std::optional<NearestChoice> nearest = nearestChoice(folded, names);
    if (!nearest || !slipOfTheHand(folded, nearest->distance)) return std::nullopt;
    return LINT_KINDS[nearest->index].kind;
}

std::vector<LintFinding> applyAcceptances(const std::string& bytes, std::vector<LintFinding> findings)
{
    std::map<unsigned, Acceptance> acceptances;  // by the line they stand on
    std::vector<LintFinding> kept;
    unsigned number = 0;
    forEachLine(bytes.substr(0, bytes.find('\x1a')), ZeroLengthLines::Visit, [&](const std::string& line) {
        ++number;
        const AcceptComment comment = readAcceptComment(line);
        if (comment.form == AcceptComment::Form::Acceptance) {
            acceptances[number] = Acceptance{comment.kinds, std::vector<bool>(comment.kinds.size())};
        } else if (comment.form == AcceptComment::Form::LookAlike) {
            AcceptFinding finding;
            finding.form = AcceptFinding::Form::LookAlike;
            finding.below = number + 1;
            finding.comment = comment;
            kept.push_back(acceptFinding(number, LintKind::NotAnAccept, finding));
        }
        return true;
    });

    for (LintFinding& finding : findings) {
        bool accepted = false;
        const auto above = acceptances.find(finding.line - 1);
        if (finding.line > 1 && above != acceptances.end() && lintKindRow(finding.kind).acceptable) {
            Acceptance& acceptance = above->second;
            for (std::size_t i = 0; i < acceptance.kinds.size(); ++i) {
                if (acceptance.kinds[i] != lintKindName(finding.kind)) continue;
                acceptance.used[i] = true;
                accepted = true;
            }
        }
        if (!accepted) kept.push_back(std::move(finding));
    }

    for (const auto& entry : acceptances) judgeAcceptance(entry.first, entry.second, kept);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LintFinding& a, const LintFinding& b) { return a.line < b.line; });
    return kept;
}
