// The scan for second bytes that are specials of the pattern syntax.
#include "sjis_specials.h"

#include <optional>

#include "encoding.h"

namespace {

std::optional<ShiftJisSpecial::Role> roleOf(unsigned char trail)
{
    using Role = ShiftJisSpecial::Role;
    switch (trail) {
    case 0x5B: return Role::OpensSet;
    case 0x5C: return Role::Escapes;
    case 0x5D: return Role::ClosesSet;
    case 0x5E: return Role::AnchorOrNegation;
    case 0x7B: return Role::OpensCount;
    case 0x7C: return Role::Separates;
    case 0x7D: return Role::ClosesCount;
    default: return std::nullopt;
    }
}

}  // namespace

std::vector<ShiftJisSpecial> shiftJisSpecials(const std::string& pattern)
{
    std::vector<ShiftJisSpecial> specials;
    // The bound i + 1 < size stops the scan before the last byte, so a lead byte in the last
    // position, which has no second byte, is never looked at.
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(pattern[i]);
        if (!isCp932LeadByte(lead)) continue;
        const unsigned char trail = static_cast<unsigned char>(pattern[i + 1]);
        // The workaround is a pair ending in 0x5C followed by an ASCII backslash. For example,
        // 0x95 0x5C '\\' is left out, while 0x95 0x5C 'a' is reported as Escapes.
        const bool escapedBackslash = trail == 0x5C && i + 2 < pattern.size() && pattern[i + 2] == '\\';
        const std::optional<ShiftJisSpecial::Role> role = roleOf(trail);
        if (role && !escapedBackslash) specials.push_back(ShiftJisSpecial{pattern.substr(i, 2), *role});
        // The scan skips the second byte only when it is a valid trail byte. Otherwise that byte
        // is examined next as a possible lead byte of its own.
        if (isCp932TrailByte(trail)) ++i;  // skip the second byte of the pair
    }
    return specials;
}
