// Shift_JIS characters in a pattern whose second byte the pattern library
// reads on its own: the engine reads a pattern byte by byte, so a character
// such as 表 (0x95 0x5C) ends in a backslash that escapes what follows it.
// The lint names them, and the explanation blames one for a near miss.
#pragma once

#include <string>
#include <vector>

struct ShiftJisSpecial {
    // What the engine makes of the second byte on its own.
    enum class Role { OpensSet, Escapes, ClosesSet, AnchorOrNegation, OpensCount, Separates, ClosesCount };
    std::string character;  // its two bytes
    Role role = Role::Escapes;
};

// Each such character of `pattern`, in order. A backslash character followed
// by a second backslash is the old workaround (the pair reads as one literal
// backslash) and is left out.
std::vector<ShiftJisSpecial> shiftJisSpecials(const std::string& pattern);
