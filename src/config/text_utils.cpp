// Byte-string helpers of the configuration parse.
#include "text_utils.h"

bool splitKeyValue(const std::string& line, const std::string& separator, std::string& key, std::string& value)
{
    key.clear();
    value.clear();
    const std::string::size_type at = line.find(separator);
    if (at == std::string::npos) return false;
    const std::string::size_type after = at + separator.size();
    if (after >= line.size()) return false;
    key.assign(line, 0, at);
    value.assign(line, after, std::string::npos);
    trimBlanks(key);
    trimBlanks(value);
    return !key.empty() && !value.empty();
}

void trimBlanks(std::string& text)
{
    if (text.empty()) return;
    const std::string::size_type first = text.find_first_not_of(TRIM_CHARACTERS);
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    const std::string::size_type last = text.find_last_not_of(TRIM_CHARACTERS);
    if (first == 0 && last + 1 == text.size()) return;
    text = text.substr(first, last - first + 1);
}

void toUpperAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
}
