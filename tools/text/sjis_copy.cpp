// The conversion goes line by line so that a character without a Shift_JIS
// form is named with its line; the platform's conversion (text_conversion.h)
// replaces nothing by a look-alike, so what it refuses is really missing.
#include "sjis_copy.h"

#include <algorithm>
#include <cstdio>

#include "text_conversion.h"
#include "utf16_file.h"
#include "utf8_file.h"

namespace {

// Names the characters of a UTF-8 line that have no Shift_JIS form.
std::string missingCharacters(const std::string& line)
{
    std::string named;
    std::string ignored;
    for (std::size_t i = 0; i < line.size();) {
        unsigned codePoint = 0;
        const std::size_t length = std::max<std::size_t>(decodeUtf8(line, i, codePoint), 1);
        const std::string character = line.substr(i, length);
        if (!utf8ToCp932(character, ignored)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", codePoint);
            if (!named.empty()) named += ", ";
            named += "\"" + character + "\" (" + code + ")";
        }
        i += length;
    }
    return named;
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The number of the first line of `text` for which `test` holds; 0 for none.
template <typename Test>
unsigned firstLine(const std::string& text, Test test)
{
    unsigned number = 0;
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        std::size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        if (test(text.substr(start, stop - start))) return number;
        start = stop + 1;
    }
    return 0;
}

// Converts the UTF-8 `text` line by line, naming every line that holds a
// character without a Shift_JIS form.
bool convertLines(const std::string& text, std::string& out, std::vector<std::string>& problems)
{
    unsigned number = 0;
    std::string converted;
    for (std::size_t start = 0; start < text.size();) {
        ++number;
        std::size_t stop = text.find('\n', start);
        stop = stop == std::string::npos ? text.size() : stop + 1;
        const std::string line = text.substr(start, stop - start);
        start = stop;
        if (!utf8ToCp932(line, converted)) {
            problems.push_back("line " + std::to_string(number) + ": " + missingCharacters(line) +
                               " has no Shift_JIS form; write it another way");
            continue;
        }
        out += converted;
    }
    if (problems.empty()) return true;
    out.clear();
    return false;
}

}  // namespace

bool shiftJisCopy(const std::string& bytes, std::string& out, std::vector<std::string>& problems)
{
    out.clear();
    problems.clear();
    if (looksLikeUtf16(bytes)) return convertLines(utf16ToUtf8(bytes), out, problems);
    const std::string text = bytes.compare(0, 3, UTF8_BOM) == 0 ? bytes.substr(3) : bytes;
    if (!isAscii(text) && (!isValidUtf8(text) || !looksLikeUtf8(bytes))) {
        // Name the first line that is not UTF-8, else the first that is
        // not ASCII: Shift_JIS text that happens to be valid UTF-8.
        const unsigned notUtf8 = firstLine(text, [](const std::string& line) { return !isValidUtf8(line); });
        const unsigned number = notUtf8 ? notUtf8 : firstLine(text, [](const std::string& line) { return !isAscii(line); });
        problems.push_back("line " + std::to_string(number) +
                           ": the file does not read as UTF-8 (is it Shift_JIS already?), so there is nothing to"
                           " convert");
        return false;
    }
    return convertLines(text, out, problems);
}
