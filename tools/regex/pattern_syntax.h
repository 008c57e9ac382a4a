// Bracket expressions as the pattern engine reads them, for the places that
// quote a part of a pattern as it is written (the rewrite hint of a search
// that runs away) and must step over a set as one piece.
#pragma once

#include <cstddef>
#include <string>

// The index just past the bracket expression that opens at `open`, read as
// the engine reads it: a "]" right after "[" or "[^" is a member, an escape
// ("\\]") is one item of two bytes, and [:alpha:], [=a=] and [.a.] end with
// their own ":]", "=]" or ".]" (an unclosed one is a plain "[" member). The
// pattern's size when there is no closing "]".
inline std::size_t bracketEnd(const std::string& pattern, std::size_t open)
{
    std::size_t j = open + 1;
    if (j < pattern.size() && pattern[j] == '^') ++j;
    if (j < pattern.size() && pattern[j] == ']') ++j;
    while (j < pattern.size() && pattern[j] != ']') {
        const bool last = j + 1 == pattern.size();
        const char next = last ? '\0' : pattern[j + 1];
        if (pattern[j] == '\\' && !last) {
            j += 2;
            continue;
        }
        if (pattern[j] == '[' && (next == ':' || next == '.' || next == '=')) {
            const std::size_t close = pattern.find(std::string{next, ']'}, j + 2);
            if (close != std::string::npos) {
                j = close + 2;
                continue;
            }
        }
        ++j;
    }
    return j < pattern.size() ? j + 1 : pattern.size();
}
