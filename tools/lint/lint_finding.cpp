// Which findings carry a confirmed example: those whose text the pattern
// engine itself found the pattern in, or gave up on.
#include "lint_finding.h"

std::optional<std::string> confirmedExample(const LintFinding& finding)
{
    if (const auto* reach = std::get_if<ReachFinding>(&finding.data)) {
        // A refuted text is the analysis's fault, no example.
        if (reach->kind != ReachFinding::Kind::NotAnalysed && reach->kind != ReachFinding::Kind::AnalysisFault) {
            return reach->example;
        }
    }
    // A long text is described, never written out.
    if (const auto* givesUp = std::get_if<GivesUpFinding>(&finding.data)) {
        if (!givesUp->longText) return givesUp->found.text;
    }
    return std::nullopt;
}
