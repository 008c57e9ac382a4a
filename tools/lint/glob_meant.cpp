// Only texts made of an address's characters and the two wildcards are read
// as wildcards: anything else that fails to compile is a broken regular
// expression, and guessing at it would mislead.
#include "glob_meant.h"

#include <cctype>

namespace {

const char ANY_BYTE[] = "[^@\\s]";

bool addressByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '.' || c == '-' || c == '_' || c == '@' || c == '+';
}

// Where a part of an address begins or ends: its start or end, "@" or ".".
bool partEdge(const std::string& text, std::size_t i)
{
    return i >= text.size() || text[i] == '@' || text[i] == '.';
}

}  // namespace

std::optional<std::string> regexMeantByGlob(const std::string& pattern)
{
    if (pattern.find_first_of("*?") == std::string::npos) return std::nullopt;
    for (char c : pattern) {
        if (!addressByte(c) && c != '*' && c != '?') return std::nullopt;
    }
    std::string meant = "^";
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '*') {
            const bool wholePart = (i == 0 || partEdge(pattern, i - 1)) && partEdge(pattern, i + 1);
            meant += std::string(ANY_BYTE) + (wholePart ? "+" : "*");
        } else if (c == '?') {
            meant += ANY_BYTE;
        } else if (c == '.' || c == '+') {
            meant += std::string("\\") + c;
        } else {
            meant += c;
        }
    }
    return meant + "$";
}
