// The words of the findings on the file as a whole. A UTF-8 file names the
// lines that will not match, the first few of them, and how to save it.
#include "lint_words.h"
#include "utf16_file.h"

namespace {

// At most this many line numbers are listed; any further lines are only counted.
const std::size_t LISTED_LINES = 8;

std::string listLines(const std::vector<unsigned>& lines)
{
    std::string text = lines.size() == 1 ? "line " : "lines ";
    for (std::size_t i = 0; i < lines.size() && i < LISTED_LINES; ++i) {
        // " and " goes only before the last number, so when more lines exist than are listed,
        // every join is a comma.
        if (i > 0) text += i + 1 == lines.size() ? " and " : ", ";
        text += std::to_string(lines[i]);
    }
    if (lines.size() > LISTED_LINES) text += ", ... (" + std::to_string(lines.size()) + " lines)";
    return text;
}

std::string utf8Words(const FileFinding& finding)
{
    std::string text;
    if (finding.bom) {
        text = "the file starts with a UTF-8 byte-order mark: it is saved as UTF-8, but the plug-in reads Shift_JIS"
               " and takes the mark for part of line 1, so that line is not the header, comment or rule it looks"
               " like, and the rules after it fall to the section before it (at the top: to every sender)";
    } else {
        text = "the file is saved as UTF-8, but the plug-in reads Shift_JIS";
    }
    // The list of lines is added only when some line holds non-ASCII text.
    if (!finding.lines.empty()) {
        text += "; the non-ASCII text on " + listLines(finding.lines) +
                " (such as a Japanese section name or address) reads as other characters there and will not match"
                " what it says";
    }
    return text + "; in Notepad choose \"Save as\" with the encoding \"ANSI\" (Shift_JIS), or write a Shift_JIS copy"
                  " with quorvex-check --config FILE --write-sjis NEW.conf";
}

}  // namespace

// The encoding is not used, because none of these messages quote text from the file.
std::string findingWords(const FileFinding& finding, OutputEncoding)
{
    switch (finding.form) {
    case FileFinding::Form::NoRules:
        return "the configuration has no rule that counts (the file is empty, holds only comments, or every rule line"
               " is skipped), so the plug-in refuses every send that has a recipient; write the rules for your"
               " addresses, for example TO=^[^@\\s]+@example\\.com$";
    case FileFinding::Form::Utf8File:
        return utf8Words(finding);
    case FileFinding::Form::Utf16File:
        // The UTF-16 message is the shared text from utf16_file.h.
        return UTF16_CONFIG_PROBLEM;
    case FileFinding::Form::CtrlZ:
        return "a Ctrl-Z byte (0x1A) ends the file for the plug-in: nothing after it is read";
    }
    return "";
}
