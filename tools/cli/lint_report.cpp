// The JSON forms hold one object per finding, its keys in one order: file,
// line, kind, message, example. JSON Lines writes them one a line and
// nothing for a clean file, so that it streams and reads like the text form;
// the JSON document puts the same lines in one array, which any JSON reader
// takes whole.
#include "lint_report.h"

#include "config_finding.h"
#include "json_text.h"
#include "lint_words.h"
#include "tool_output.h"

namespace {

std::string jsonObject(const std::string& path, const LintFinding& finding)
{
    const std::optional<std::string> example = confirmedExample(finding);
    return "{\"file\":" + jsonString(argumentForOutput(path)) + ",\"line\":" + std::to_string(finding.line) +
           ",\"kind\":" + jsonString(lintKindName(finding.kind)) +
           ",\"message\":" + jsonString(lintMessage(finding, OutputEncoding::Utf8)) +
           ",\"example\":" + (example ? jsonString(cp932ToUtf8Marked(*example)) : "null") + "}";
}

std::string textLine(const std::string& path, const LintFinding& finding, OutputEncoding encoding)
{
    return atConfigLine(path, finding.line, lintMessage(finding, encoding)) + " [" + lintKindName(finding.kind) + "]";
}

}  // namespace

std::string lintReport(const std::string& path, const std::vector<LintFinding>& findings, LintFormat format,
                       OutputEncoding encoding)
{
    std::string report;
    for (const LintFinding& finding : findings) {
        switch (format) {
        case LintFormat::Text:
            report += textLine(path, finding, encoding) + "\n";
            break;
        case LintFormat::JsonLines:
            report += jsonObject(path, finding) + "\n";
            break;
        case LintFormat::Json:
            report += (report.empty() ? "[\n" : ",\n") + jsonObject(path, finding);
            break;
        }
    }
    if (format == LintFormat::Json) report += report.empty() ? "[]\n" : "\n]\n";
    return report;
}
