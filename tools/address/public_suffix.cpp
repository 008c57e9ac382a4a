// The Public Suffix List's algorithm (https://publicsuffix.org/list/) on the
// table that the build generates: the domain's tails, from its last label
// leftwards, each looked up in one hash map; nothing is converted at run
// time.
#include "public_suffix.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "encoding.h"
#include "public_suffix_rules.h"

namespace {

// FNV-1a: the names are short, and it takes few cycles for them.
struct NameHash {
    std::size_t operator()(std::string_view name) const
    {
        std::uint32_t hash = 2166136261u;
        for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }
};

// The kinds of rule the list has for `name`; none when the list has no name
// that ends in it, nor so any name that ends in a longer tail of the domain.
// The table is read into a hash map on first use: a lookup per label costs a
// hash, not a dozen string comparisons.
std::optional<std::uint8_t> ruleKinds(std::string_view name)
{
    static const std::unordered_map<std::string_view, std::uint8_t, NameHash> kinds = [] {
        std::unordered_map<std::string_view, std::uint8_t, NameHash> map;
        map.reserve(PUBLIC_SUFFIX_NAME_COUNT);
        for (std::size_t i = 0; i < PUBLIC_SUFFIX_NAME_COUNT; ++i) {
            map.emplace(PUBLIC_SUFFIX_NAMES[i].listed(), PUBLIC_SUFFIX_NAMES[i].kinds);
        }
        return map;
    }();
    const auto found = kinds.find(name);
    if (found == kinds.end()) return std::nullopt;
    return found->second;
}

bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }

// `domain` in lower case: itself when it has no upper-case letter, as the
// lint hands domains over, else a copy in `lowered`.
std::string_view lowerCase(const std::string& domain, std::string& lowered)
{
    if (std::none_of(domain.begin(), domain.end(), isUpperAscii)) return domain;
    lowered = domain;
    for (char& c : lowered) {
        if (isUpperAscii(c)) c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// Where the label before the one at `start` begins; a tail of no label
// starts at name.size() + 1, after a dot that is not there.
std::size_t labelBefore(std::string_view name, std::size_t start)
{
    const std::size_t dot = start < 2 ? std::string_view::npos : name.rfind('.', start - 2);
    return dot == std::string_view::npos ? 0 : dot + 1;
}

// How many labels of `name` (lower case) its public suffix has: its tails
// looked up from the last label leftwards.
std::size_t suffixLabels(std::string_view name)
{
    std::size_t longest = 1;  // the default rule "*"
    std::size_t exception = 0;
    bool wildcardBelow = false;  // the tail one label shorter has "*." before it
    std::size_t start = name.size() + 1;
    for (std::size_t k = 1; start > 0; ++k) {
        start = labelBefore(name, start);
        if (wildcardBelow) longest = k;  // "*.kobe.jp" covers this label too
        const std::optional<std::uint8_t> kinds = ruleKinds(name.substr(start));
        if (!kinds) break;
        if (*kinds & SUFFIX_EXCEPTION) exception = k;
        if (*kinds & SUFFIX_RULE) longest = k;
        wildcardBelow = (*kinds & SUFFIX_WILDCARD) != 0;
    }
    // An exception prevails over every other rule that matches.
    return exception ? exception - 1 : longest;
}

}  // namespace

std::size_t publicSuffixLabels(const std::string& domain)
{
    std::string lowered;
    return suffixLabels(lowerCase(domain, lowered));
}

bool publicSuffixListReaches(const std::string& tail)
{
    std::string lowered;
    return ruleKinds(lowerCase(tail, lowered)).has_value();
}

std::size_t publicSuffixLabelsAfterUnlisted(const std::string& tail)
{
    // A label of a byte that no name holds stands for every unlisted one.
    std::string lowered;
    const std::string_view name = lowerCase(tail, lowered);
    return suffixLabels(name.empty() ? std::string("\x01") : "\x01." + std::string(name));
}

std::vector<SuffixBelow> publicSuffixesBelow(const std::string& domain)
{
    std::string lowered;
    const std::string_view name = lowerCase(domain, lowered);
    const std::optional<std::uint8_t> own = ruleKinds(name);
    std::vector<SuffixBelow> below;
    if (!own || (*own & SUFFIX_EXCEPTION)) return below;
    if (*own & SUFFIX_WILDCARD) below.push_back(SuffixBelow{std::string(name), true});
    const std::string dotted = "." + std::string(name);
    for (std::size_t i = 0; i < PUBLIC_SUFFIX_NAME_COUNT; ++i) {
        const std::string_view other = PUBLIC_SUFFIX_NAMES[i].listed();
        const std::uint8_t kinds = PUBLIC_SUFFIX_NAMES[i].kinds;
        if (other.size() <= dotted.size() || other.compare(other.size() - dotted.size(), dotted.size(), dotted) != 0) {
            continue;
        }
        if (kinds & (SUFFIX_RULE | SUFFIX_EXCEPTION)) below.push_back(SuffixBelow{std::string(other), false});
        if (kinds & SUFFIX_WILDCARD) below.push_back(SuffixBelow{std::string(other), true});
    }
    return below;
}

std::string domainFromCp932(const std::string& bytes) { return cp932ToUtf8(bytes); }

const char* publicSuffixListDate() { return PUBLIC_SUFFIX_LIST_DATE; }
