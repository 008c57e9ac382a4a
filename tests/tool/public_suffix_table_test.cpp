// The generated table against the pinned list it was made from, read again
// here the plain way: every rule with its kind, each internationalised name
// in every mix of Unicode and punycode labels (punycode by the RFC 3492
// encoder below, written apart from the build's), and no name besides.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "public_suffix_rules.h"
#include "utf8_file.h"

namespace {

char punycodeDigit(unsigned d) { return static_cast<char>(d < 26 ? 'a' + d : '0' + (d - 26)); }

unsigned adaptBias(unsigned delta, unsigned points, bool first)
{
    delta = first ? delta / 700 : delta / 2;
    delta += delta / points;
    unsigned k = 0;
    while (delta > (36 - 1) * 26 / 2) {
        delta /= 36 - 1;
        k += 36;
    }
    return k + (36 - 1 + 1) * delta / (delta + 38);
}

// "xn--" and the punycode of a label in UTF-8.
std::string punycode(const std::string& label)
{
    std::vector<unsigned> points;
    for (std::size_t i = 0; i < label.size();) {
        unsigned point = 0;
        const std::size_t length = decodeUtf8(label, i, point);
        if (length == 0) return "(not UTF-8)";
        points.push_back(point);
        i += length;
    }
    std::string out;
    for (unsigned p : points) {
        if (p < 0x80) out += static_cast<char>(p);
    }
    const unsigned basic = static_cast<unsigned>(out.size());
    if (basic > 0) out += '-';
    unsigned n = 0x80, delta = 0, bias = 72, handled = basic;
    while (handled < points.size()) {
        unsigned next = ~0u;
        for (unsigned p : points) {
            if (p >= n) next = std::min(next, p);
        }
        delta += (next - n) * (handled + 1);
        n = next;
        for (unsigned p : points) {
            if (p < n) ++delta;
            if (p != n) continue;
            unsigned q = delta;
            for (unsigned k = 36;; k += 36) {
                const unsigned t = k <= bias ? 1 : k >= bias + 26 ? 26 : k - bias;
                if (q < t) break;
                out += punycodeDigit(t + (q - t) % (36 - t));
                q = (q - t) / (36 - t);
            }
            out += punycodeDigit(q);
            bias = adaptBias(delta, handled + 1, handled == basic);
            delta = 0;
            ++handled;
        }
        ++delta;
        ++n;
    }
    return "xn--" + out;
}

TEST(PublicSuffixTable, PunycodeOfKnownLabels)
{
    const struct {
        const char* label;
        const char* want;
    } cases[] = {
        {"東京", "xn--1lqs71d"},
        {"公司", "xn--55qx5d"},
        {"bücher", "xn--bcher-kva"},
        {"ドメイン名例", "xn--eckwd4c7cu47r2wf"},
    };
    for (const auto& c : cases) EXPECT_EQ(punycode(c.label), c.want) << c.label;
}

// Every name of the list's rules with the kinds of rule it has.
std::map<std::string, std::uint8_t> namesOfList(std::istream& list)
{
    std::map<std::string, std::uint8_t> names;
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string rule;
        if (!(words >> rule) || rule.compare(0, 2, "//") == 0) continue;
        std::uint8_t kind = SUFFIX_RULE;
        if (rule[0] == '!') {
            kind = SUFFIX_EXCEPTION;
            rule.erase(0, 1);
        } else if (rule.compare(0, 2, "*.") == 0) {
            kind = SUFFIX_WILDCARD;
            rule.erase(0, 2);
        }
        // Each label in its forms, then every mix of them.
        std::vector<std::string> mixes = {""};
        std::istringstream labels(rule);
        std::string label;
        while (std::getline(labels, label, '.')) {
            const bool ascii = std::all_of(label.begin(), label.end(), [](char c) { return c >= 0; });
            std::vector<std::string> longer;
            for (const std::string& mix : mixes) {
                const std::string before = mix.empty() ? "" : mix + ".";
                longer.push_back(before + label);
                if (!ascii) longer.push_back(before + punycode(label));
            }
            mixes = longer;
        }
        for (const std::string& name : mixes) names[name] |= kind;
    }
    // Every shorter tail of a name is there, with no kind unless it has a rule.
    std::vector<std::string> tails;
    for (const auto& entry : names) {
        for (std::size_t dot = entry.first.find('.'); dot != std::string::npos; dot = entry.first.find('.', dot + 1)) {
            tails.push_back(entry.first.substr(dot + 1));
        }
    }
    for (const std::string& tail : tails) names.emplace(tail, 0);
    return names;
}

TEST(PublicSuffixTable, SortedByBytesWithoutRepeats)
{
    ASSERT_GT(PUBLIC_SUFFIX_NAME_COUNT, 0u);
    for (std::size_t i = 1; i < PUBLIC_SUFFIX_NAME_COUNT; ++i) {
        ASSERT_LT(PUBLIC_SUFFIX_NAMES[i - 1].listed(), PUBLIC_SUFFIX_NAMES[i].listed()) << "at " << i;
    }
}

TEST(PublicSuffixTable, HoldsEveryRuleOfThePinnedListInBothForms)
{
    std::ifstream list(QUORVEX_PUBLIC_SUFFIX_LIST, std::ios::binary);
    ASSERT_TRUE(list.is_open()) << QUORVEX_PUBLIC_SUFFIX_LIST;
    const std::map<std::string, std::uint8_t> want = namesOfList(list);
    std::map<std::string, std::uint8_t> got;
    for (std::size_t i = 0; i < PUBLIC_SUFFIX_NAME_COUNT; ++i) {
        got[std::string(PUBLIC_SUFFIX_NAMES[i].listed())] = PUBLIC_SUFFIX_NAMES[i].kinds;
    }
    // The list has wildcards, exceptions and internationalised names, or the
    // comparison below would prove less than it seems to.
    EXPECT_EQ(want.at("kobe.jp"), SUFFIX_WILDCARD);
    EXPECT_EQ(want.at("city.kobe.jp"), SUFFIX_EXCEPTION);
    EXPECT_EQ(want.at("xn--1lqs71d.jp"), SUFFIX_RULE);
    EXPECT_EQ(want.at("xn--55qx5d.香港"), SUFFIX_RULE);
    EXPECT_EQ(want.at("aseinet.ne.jp"), 0);  // a tail of "user.aseinet.ne.jp" without a rule

    int shown = 0;
    for (const auto& [name, kinds] : want) {
        const auto found = got.find(name);
        const int gotKinds = found == got.end() ? 0 : found->second;
        if (gotKinds != kinds && shown++ < 10) ADD_FAILURE() << name << ": got kinds " << gotKinds << ", want " << +kinds;
    }
    for (const auto& [name, kinds] : got) {
        if (!want.count(name) && shown++ < 10) ADD_FAILURE() << name << ": in the table, not of the list";
    }
    EXPECT_EQ(got.size(), want.size());
}

}  // namespace
