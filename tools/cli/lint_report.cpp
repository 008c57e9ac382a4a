// The JSON form is JSON Lines: one object per finding and line, nothing for
// a clean file, so that it streams and reads like the text form. Its keys
// stand in one order: file, line, kind, message, example.
#include "lint_report.h"

#include "config_finding.h"
#include "json_text.h"
#include "lint_words.h"
#include "tool_output.h"

namespace {

std::string jsonLine(const std::string& path, const LintFinding& finding)
{
    const std::optional<std::string> example = confirmedExample(finding);
    return "{\"file\":" + jsonString(argumentForOutput(path)) + ",\"line\":" + std::to_string(finding.line) +
           ",\"kind\":" + jsonString(lintKindName(finding.kind)) +
           ",\"message\":" + jsonString(lintMessage(finding, OutputEncoding::Utf8)) +
           ",\"example\":" + (example ? jsonString(cp932ToUtf8Marked(*example)) : "null") + "}\n";
}

}  // namespace

std::string lintReport(const std::string& path, const std::vector<LintFinding>& findings, LintFormat format,
                       OutputEncoding encoding)
{
    std::string report;
    for (const LintFinding& finding : findings) {
        report += format == LintFormat::Json ? jsonLine(path, finding)
                                             : atConfigLine(path, finding.line, lintMessage(finding, encoding)) +
                                                   " [" + lintKindName(finding.kind) + "]\n";
    }
    return report;
}
