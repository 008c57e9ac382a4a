// The JSON form is JSON Lines: one object per finding and line, nothing for
// a clean file, so that it streams and reads like the text form. Its keys
// stand in one order: file, line, kind, message, example.
#include "lint_report.h"

#include "config_finding.h"
#include "json_text.h"
#include "tool_output.h"

namespace {

std::string jsonLine(const std::string& path, const LintMessage& finding)
{
    return "{\"file\":" + jsonString(argumentForOutput(path)) + ",\"line\":" + std::to_string(finding.line) +
           ",\"kind\":" + jsonString(lintKindName(finding.kind)) + ",\"message\":" + jsonString(finding.text) +
           ",\"example\":" + (finding.example ? jsonString(cp932ToUtf8Marked(*finding.example)) : "null") + "}\n";
}

}  // namespace

std::string lintReport(const std::string& path, const std::vector<LintMessage>& findings, LintFormat format)
{
    std::string report;
    for (const LintMessage& finding : findings) {
        report += format == LintFormat::Json
                      ? jsonLine(path, finding)
                      : atConfigLine(path, finding.line, finding.text) + " [" + lintKindName(finding.kind) + "]\n";
    }
    return report;
}
