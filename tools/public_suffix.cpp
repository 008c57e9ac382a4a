// The Public Suffix List's algorithm (https://publicsuffix.org/list/) on the
// table that the build generates: the domain's tails, from its last label
// leftwards, each looked up by a binary search, with no set to build at
// start and nothing converted at run time.
#include "public_suffix.h"

#include <algorithm>
#include <string_view>

#include "encoding.h"
#include "public_suffix_rules.h"

namespace {

// The kinds of rule the list has for `name`; 0 when it has none.
std::uint8_t ruleKinds(std::string_view name)
{
    const PublicSuffixName* const end = PUBLIC_SUFFIX_NAMES + PUBLIC_SUFFIX_NAME_COUNT;
    const PublicSuffixName* const found =
        std::lower_bound(PUBLIC_SUFFIX_NAMES, end, name,
                         [](const PublicSuffixName& entry, std::string_view key) { return entry.name() < key; });
    return found != end && found->name() == name ? found->kinds : 0;
}

std::string asciiLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

std::size_t labelCount(std::string_view name) { return 1 + std::count(name.begin(), name.end(), '.'); }

// Where the last `labels` labels of `name` start (labels <= labelCount).
std::size_t tailStart(std::string_view name, std::size_t labels)
{
    std::size_t start = name.size() + 1;
    for (std::size_t k = 0; k < labels; ++k) {
        const std::size_t dot = start < 2 ? std::string_view::npos : name.rfind('.', start - 2);
        start = dot == std::string_view::npos ? 0 : dot + 1;
    }
    return start;
}

// How many labels of `name` (lower case) its public suffix has.
std::size_t suffixLabels(std::string_view name)
{
    const std::size_t labels = labelCount(name);
    std::size_t longest = 1;  // the default rule "*"
    std::size_t exception = 0;
    for (std::size_t k = 1; k <= labels; ++k) {
        const std::uint8_t kinds = ruleKinds(name.substr(tailStart(name, k)));
        if (kinds & SUFFIX_EXCEPTION) exception = k;
        if (kinds & SUFFIX_RULE) longest = std::max(longest, k);
        // "*.kobe.jp" covers one label more, when the domain has one.
        if ((kinds & SUFFIX_WILDCARD) && k < labels) longest = std::max(longest, k + 1);
    }
    // An exception prevails over every other rule that matches.
    return exception ? exception - 1 : longest;
}

}  // namespace

std::string publicSuffix(const std::string& domain)
{
    const std::string name = asciiLower(domain);
    return name.substr(tailStart(name, suffixLabels(name)));
}

std::optional<std::string> registrableDomain(const std::string& domain)
{
    const std::string name = asciiLower(domain);
    const std::size_t suffix = suffixLabels(name);
    if (suffix >= labelCount(name)) return std::nullopt;
    const std::size_t start = tailStart(name, suffix + 1);
    if (name[start] == '.') return std::nullopt;  // an empty label before the suffix
    return name.substr(start);
}

bool isPublicSuffix(const std::string& domain)
{
    const std::string name = asciiLower(domain);
    return suffixLabels(name) == labelCount(name);
}

std::string domainFromCp932(const std::string& bytes) { return cp932ToUtf8(bytes); }

const char* publicSuffixListDate() { return PUBLIC_SUFFIX_LIST_DATE; }
