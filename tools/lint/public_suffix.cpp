// The Public Suffix List's algorithm on the rules built into the program (see
// cmake/public_suffix.cmake): the rules are read into a set once, on first use.
#include "public_suffix.h"

#include <string_view>
#include <unordered_set>

extern const char* const PUBLIC_SUFFIX_RULES;

namespace {

struct SuffixRules {
    std::unordered_set<std::string> names;       // "co.jp"
    std::unordered_set<std::string> wildcards;   // "*.kawasaki.jp" kept as "kawasaki.jp"
    std::unordered_set<std::string> exceptions;  // "!city.kawasaki.jp" kept as "city.kawasaki.jp"
};

const SuffixRules& suffixRules()
{
    static const SuffixRules rules = [] {
        SuffixRules r;
        const std::string_view all(PUBLIC_SUFFIX_RULES);
        std::size_t start = 0;
        while (start < all.size()) {
            std::size_t end = all.find('\n', start);
            if (end == std::string_view::npos) end = all.size();
            const std::string_view rule = all.substr(start, end - start);
            start = end + 1;
            if (rule.empty()) continue;
            if (rule[0] == '!') {
                r.exceptions.emplace(rule.substr(1));
            } else if (rule.size() > 2 && rule.compare(0, 2, "*.") == 0) {
                r.wildcards.emplace(rule.substr(2));
            } else {
                r.names.emplace(rule);
            }
        }
        return r;
    }();
    return rules;
}

std::string asciiLower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

bool isPublicSuffix(const std::string& domain)
{
    const std::string name = asciiLower(domain);
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return true;  // the default rule "*"
    const SuffixRules& rules = suffixRules();
    if (rules.exceptions.count(name)) return false;
    if (rules.names.count(name)) return true;
    // "*.kawasaki.jp" makes every name one label below it a suffix.
    return rules.wildcards.count(name.substr(dot + 1)) > 0;
}
