// A UTF-8 file is said once, naming the lines that will not match, rather
// than on every line; comments do not count, since the plug-in never reads
// them.
#include "lint_file.h"

#include "text_lines.h"
#include "utf16_file.h"
#include "utf8_file.h"

namespace {

// The lines that the plug-in reads (not comments) and that hold bytes past
// ASCII, numbered as the plug-in numbers them.
std::vector<unsigned> nonAsciiLines(const std::string& bytes)
{
    std::vector<unsigned> lines;
    unsigned number = 0;
    forEachLine(bytes.substr(0, bytes.find('\x1a')), ZeroLengthLines::Visit, [&](const std::string& line) {
        ++number;
        if (line.empty() || line[0] == '#') return true;
        for (char c : line) {
            if (static_cast<unsigned char>(c) >= 0x80) {
                lines.push_back(number);
                break;
            }
        }
        return true;
    });
    return lines;
}

void addUtf8Finding(const std::string& bytes, std::vector<LintFinding>& findings)
{
    if (!looksLikeUtf8(bytes)) return;
    FileFinding utf8;
    utf8.form = FileFinding::Form::Utf8File;
    utf8.bom = startsWithBom(bytes);
    utf8.lines = nonAsciiLines(utf8.bom ? bytes.substr(3) : bytes);
    if (utf8.bom && !isValidUtf8(bytes.substr(3))) utf8.lines.clear();  // a mark before Shift_JIS text
    if (!utf8.bom && utf8.lines.empty()) return;                       // only comments are UTF-8: harmless
    const unsigned line = utf8.bom || utf8.lines.empty() ? 1 : utf8.lines.front();
    findings.insert(findings.begin(), LintFinding{LintKind::Utf8File, line, utf8});
}

}  // namespace

bool startsWithBom(const std::string& text)
{
    return text.compare(0, 3, UTF8_BOM) == 0;
}

void addFileFindings(const std::string& bytes, bool noRules, std::vector<LintFinding>& findings)
{
    if (noRules) findings.insert(findings.begin(), LintFinding{LintKind::NoRules, 1, FileFinding{}});
    addUtf8Finding(bytes, findings);
}

std::optional<LintFinding> encodingFinding(const std::string& bytes)
{
    if (looksLikeUtf16(bytes)) {
        FileFinding utf16;
        utf16.form = FileFinding::Form::Utf16File;
        return LintFinding{LintKind::Utf16File, 1, utf16};
    }
    std::vector<LintFinding> found;
    addUtf8Finding(bytes, found);
    if (found.empty()) return std::nullopt;
    return found.front();
}
