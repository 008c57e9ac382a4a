// Findings matched as data, each of the old file's once.
#include "new_findings.h"

#include <map>

#include "config_finding.h"
#include "finding_key.h"
#include "lint_words.h"

// Each key counts its findings in the old file. A finding the old file has twice cancels at most
// two equal findings of the new one, so with two old and three new, one is reported.
std::vector<std::string> newLintFindings(const std::vector<LintFinding>& before, const std::vector<LintFinding>& after,
                                         const std::string& afterPath, OutputEncoding encoding)
{
    std::map<std::string, int> known;
    for (const LintFinding& finding : before) ++known[findingKey(finding)];
    std::vector<std::string> lines;
    for (const LintFinding& finding : after) {
        // Findings of these two kinds are never reported, whether or not the old file had them.
        if (finding.kind == LintKind::Utf8File || finding.kind == LintKind::Utf16File) continue;
        // A key the old file lacks is inserted at zero, so its finding is reported.
        int& left = known[findingKey(finding)];
        if (left > 0) {
            --left;
            continue;
        }
        lines.push_back("new lint finding: " +
                        atConfigLine(afterPath, finding.line, lintMessage(finding, encoding)) + " [" +
                        lintKindName(finding.kind) + "]");
    }
    return lines;
}
