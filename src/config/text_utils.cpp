// Byte-string helpers of the configuration parse.
#include "text_utils.h"

namespace {

// One of the two TRIM_CHARACTERS. Tested byte by byte: the parse trims two
// strings per rule line, and a search of the set for every byte costs more.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Narrows [first, last) to the bytes between the blanks at both ends.
void skipBlanks(const char*& first, const char*& last)
{
    while (first < last && isBlank(*first)) ++first;
    while (last > first && isBlank(last[-1])) --last;
}

// The bytes [first, last) without the blanks at both ends.
std::string_view trimmed(const char* first, const char* last)
{
    skipBlanks(first, last);
    return std::string_view(first, static_cast<std::size_t>(last - first));
}

}  // namespace

bool splitKeyValue(std::string_view line, char separator, std::string_view& key, std::string_view& value)
{
    key = value = std::string_view();
    const std::string_view::size_type at = line.find(separator);
    if (at == std::string_view::npos || at + 1 >= line.size()) return false;
    // The same bytes that trimBlanks leaves of a copy, without the copy.
    const char* const text = line.data();
    key = trimmed(text, text + at);
    value = trimmed(text + at + 1, text + line.size());
    return !key.empty() && !value.empty();
}

void trimBlanks(std::string& text)
{
    const char* const begin = text.data();
    const char* first = begin;
    const char* last = begin + text.size();
    skipBlanks(first, last);
    // Cut in place: the string keeps its buffer.
    text.erase(static_cast<std::string::size_type>(last - begin));
    text.erase(0, static_cast<std::string::size_type>(first - begin));
}

void toUpperAscii(std::string& text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    }
}
