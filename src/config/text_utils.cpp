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

// Assigns the bytes [first, last) without the blanks at both ends.
void assignTrimmed(std::string& out, const char* first, const char* last)
{
    skipBlanks(first, last);
    out.assign(first, last);
}

}  // namespace

bool splitKeyValue(const std::string& line, const std::string& separator, std::string& key, std::string& value)
{
    key.clear();
    value.clear();
    // The parse always splits at "=": one byte, found with a plain byte search.
    const std::string::size_type at = separator.size() == 1 ? line.find(separator[0]) : line.find(separator);
    if (at == std::string::npos) return false;
    const std::string::size_type after = at + separator.size();
    if (after >= line.size()) return false;
    // Trimmed while copied, which gives what trimBlanks gives on the copies.
    const char* const text = line.data();
    assignTrimmed(key, text, text + at);
    assignTrimmed(value, text + after, text + line.size());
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
