// The Public Suffix List as the build writes it into the program
// (cmake/public_suffix_source.py, from third_party/publicsuffix/): every name
// the list has a rule for, each with the kinds of rule it has, and every
// shorter tail of one ("kobe.jp" of "city.kobe.jp", "jp"), with none if it has
// no rule; sorted by their bytes; an internationalised name in UTF-8 and in
// punycode alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The kinds of rule a name can have, as bits.
enum PublicSuffixRuleKind : std::uint8_t {
    SUFFIX_RULE = 1,       // "co.jp": the name is a suffix
    SUFFIX_WILDCARD = 2,   // "*.kobe.jp": every name one label below it is one
    SUFFIX_EXCEPTION = 4,  // "!city.kobe.jp": a name a wildcard would make one is not
};

struct PublicSuffixName {
    const char* text;  // lower case, labels joined by dots, without "*." or "!"
    std::uint8_t length;
    std::uint8_t kinds;  // PublicSuffixRuleKind bits; 0 for a tail without a rule

    std::string_view listed() const { return std::string_view(text, length); }
};

extern const PublicSuffixName PUBLIC_SUFFIX_NAMES[];
extern const std::size_t PUBLIC_SUFFIX_NAME_COUNT;
// The date of the copy, YYYY-MM-DD.
extern const char PUBLIC_SUFFIX_LIST_DATE[];
