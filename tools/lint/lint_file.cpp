// A UTF-8 file is said once, naming the lines that will not match, rather
// than on every line; comments do not count, since the plug-in never reads
// them.
#include "lint_file.h"

#include "text_lines.h"
#include "utf8_file.h"

namespace {

const std::size_t LISTED_LINES = 8;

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

std::string listLines(const std::vector<unsigned>& lines)
{
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < LISTED_LINES; ++i) {
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (lines.size() > LISTED_LINES) text += ", ... (" + std::to_string(lines.size()) + " lines)";
    return text;
}

void addUtf8Finding(const std::string& bytes, std::vector<LintMessage>& messages)
{
    if (!looksLikeUtf8(bytes)) return;
    const bool bom = startsWithBom(bytes);
    std::vector<unsigned> lines = nonAsciiLines(bom ? bytes.substr(3) : bytes);
    if (bom && !isValidUtf8(bytes.substr(3))) lines.clear();  // a mark before Shift_JIS text
    if (!bom && lines.empty()) return;                       // only comments are UTF-8: harmless

    std::string text;
    if (bom) {
        text = "the file starts with a UTF-8 byte-order mark: it is saved as UTF-8, but the plug-in reads Shift_JIS"
               " and takes the mark for part of line 1, so that line is not the header, comment or rule it looks"
               " like, and the rules after it fall to the section before it (at the top: to every sender)";
    } else {
        text = "the file is saved as UTF-8, but the plug-in reads Shift_JIS";
    }
    if (!lines.empty()) {
        text += "; the non-ASCII text on " + listLines(lines) +
                " (such as a Japanese section name or address) reads as other characters there and will not match"
                " what it says";
    }
    text += "; in Notepad choose \"Save as\" with the encoding \"ANSI\" (Shift_JIS), or write a Shift_JIS copy with"
            " quorvex-check --config FILE --write-sjis NEW.conf";
    messages.insert(messages.begin(), LintMessage{bom || lines.empty() ? 1 : lines.front(), text, LintKind::Utf8File, {}});
}

}  // namespace

bool startsWithBom(const std::string& text)
{
    return text.compare(0, 3, UTF8_BOM) == 0;
}

void addFileFindings(const std::string& bytes, bool noRules, std::vector<LintMessage>& messages)
{
    if (noRules) {
        messages.insert(messages.begin(),
                        LintMessage{1,
                                    "the configuration has no rule that counts (the file is empty, holds only"
                                    " comments, or every rule line is skipped), so the plug-in refuses every send"
                                    " that has a recipient; write the rules for your addresses, for example"
                                    " TO=^[^@\\s]+@example\\.com$",
                                    LintKind::NoRules, {}});
    }
    addUtf8Finding(bytes, messages);
}
