// The conversion goes line by line so that a character without a Shift_JIS
// form is named with its line; the platform's conversion (text_conversion.h)
// replaces nothing by a look-alike, so what it refuses is really missing.
#include "sjis_copy.h"

#include <cstdio>

#include "text_conversion.h"
#include "utf8_file.h"

namespace {

// Names the characters of a UTF-8 line that have no Shift_JIS form.
std::string missingCharacters(const std::string& line)
{
    std::string named;
    std::string ignored;
    for (std::size_t i = 0; i < line.size();) {
        unsigned codePoint = 0;
        const std::size_t length = decodeUtf8(line, i, codePoint);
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

}  // namespace

bool shiftJisCopy(const std::string& bytes, std::string& out, std::vector<std::string>& problems)
{
    out.clear();
    problems.clear();
    const std::string text = bytes.compare(0, 3, UTF8_BOM) == 0 ? bytes.substr(3) : bytes;
    if (!isValidUtf8(text)) {
        // Name the first line that is not UTF-8; the rest is likely the same.
        unsigned number = 1;
        for (std::size_t start = 0; start <= text.size(); ++number) {
            std::size_t stop = text.find('\n', start);
            if (stop == std::string::npos) stop = text.size();
            if (!isValidUtf8(text.substr(start, stop - start))) break;
            start = stop + 1;
        }
        problems.push_back("line " + std::to_string(number) +
                           ": the file is not UTF-8 (already Shift_JIS?), so there is nothing to convert");
        return false;
    }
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
