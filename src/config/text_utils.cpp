// Byte-string helpers of the configuration parse.
#include "text_utils.h"

namespace {

// A blank that a key or a value is trimmed of: space or horizontal tab.
// Tested byte by byte: the parse trims two strings per rule line, and a
// search of a set for every byte costs more.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// The bytes [first, last) without the blanks at both ends.
std::string_view trimmed(const char* first, const char* last)
{
    while (first < last && isBlank(*first)) ++first;
    while (last > first && isBlank(last[-1])) --last;
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

}  // namespace

bool splitKeyValue(std::string_view line, char separator, std::string_view& key, std::string_view& value)
{
    key = value = std::string_view();
    const std::string_view::size_type at = line.find(separator);
    if (at == std::string_view::npos || at + 1 >= line.size()) return false;
    const char* const text = line.data();
    key = trimmed(text, text + at);
    value = trimmed(text + at + 1, text + line.size());
    return !key.empty() && !value.empty();
}

void toUpperAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
}
