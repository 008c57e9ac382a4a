// Bracket expressions as the pattern engine reads them, for the lint's scans
// that walk a pattern byte by byte (unescaped dots, classes that match
// Japanese bytes) and must step over a set as one piece.
#pragma once

#include <cstddef>
#include <string>

// Walks the bracket expression that opens at `open` as the engine reads it:
// a "]" right after "[" or "[^" is a member, an escape ("\\w", "\\]") is one
// item of two bytes, and [:alpha:], [=a=] and [.a.] end with their own ":]",
// "=]" or ".]" (an unclosed one is a plain "[" member). Calls `item(first,
// last)` for each escape and each such bracketed item, [first, last) being
// its bytes. Returns the index just past the closing "]", or the pattern's
// size when there is none.
template <typename Item>
std::size_t walkBracket(const std::string& pattern, std::size_t open, Item item)
{
    std::size_t j = open + 1;
    if (j < pattern.size() && pattern[j] == '^') ++j;
    if (j < pattern.size() && pattern[j] == ']') ++j;
    while (j < pattern.size() && pattern[j] != ']') {
        const bool last = j + 1 == pattern.size();
        const char next = last ? '\0' : pattern[j + 1];
        if (pattern[j] == '\\' && !last) {
            item(j, j + 2);
            j += 2;
            continue;
        }
        if (pattern[j] == '[' && (next == ':' || next == '.' || next == '=')) {
            const std::size_t close = pattern.find(std::string{next, ']'}, j + 2);
            if (close != std::string::npos) {
                item(j, close + 2);
                j = close + 2;
                continue;
            }
        }
        ++j;
    }
    return j < pattern.size() ? j + 1 : pattern.size();
}

// The index just past the bracket expression that opens at `open`.
inline std::size_t bracketEnd(const std::string& pattern, std::size_t open)
{
    return walkBracket(pattern, open, [](std::size_t, std::size_t) {});
}
