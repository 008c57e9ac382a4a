// Public suffixes by the built-in list, counted in labels: plain rules,
// wildcards and their exceptions, internationalised names in Unicode, in
// punycode and mixed, Shift_JIS labels, the private section, letter case and
// the default rule; and the names below a domain that the list gives to
// others.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "public_suffix.h"

namespace {

// The number of labels of a domain written with dots.
std::size_t labelsOf(const std::string& name) { return 1 + std::count(name.begin(), name.end(), '.'); }

// Each domain's public suffix, counted in labels from its end: the domain
// is owned at one label more, unless it is its own suffix.
TEST(PublicSuffix, Table)
{
    const struct {
        const char* domain;
        const char* suffix;  // the labels the suffix covers, in lower case
    } cases[] = {
        {"com", "com"},
        {"example.com", "com"},
        {"www.example.com", "com"},
        {"EXAMPLE.Com", "com"},
        {"co.jp", "co.jp"},
        {"CO.JP", "co.jp"},
        {"example.co.jp", "co.jp"},
        {"tokyo.jp", "tokyo.jp"},
        {"shibuya.tokyo.jp", "shibuya.tokyo.jp"},  // the longest rule prevails
        {"a.shibuya.tokyo.jp", "shibuya.tokyo.jp"},
        // "*.kobe.jp": every name one label below kobe.jp is a suffix, kobe.jp
        // itself is not one...
        {"kobe.jp", "jp"},
        {"chuo.kobe.jp", "chuo.kobe.jp"},
        {"evil.chuo.kobe.jp", "chuo.kobe.jp"},
        {"bob.evil.chuo.kobe.jp", "chuo.kobe.jp"},
        // ...except "!city.kobe.jp": its suffix is the rule without its first label.
        {"city.kobe.jp", "kobe.jp"},
        {"www.city.kobe.jp", "kobe.jp"},
        {"CITY.KOBE.JP", "kobe.jp"},
        // A wildcard of one label below a top-level domain, with an exception.
        {"ck", "ck"},
        {"a.ck", "a.ck"},
        {"b.a.ck", "a.ck"},
        {"www.ck", "ck"},
        {"x.www.ck", "ck"},
        // A wildcard deeper in a name; "sch.uk" has no rule of its own.
        {"sch.uk", "uk"},
        {"school.sch.uk", "school.sch.uk"},
        {"www.school.sch.uk", "school.sch.uk"},
        // Rules below names that have none: "aseinet.ne.jp" and
        // "compute.amazonaws.com" are no suffixes, "user.aseinet.ne.jp" and
        // "*.compute.amazonaws.com" are rules.
        {"aseinet.ne.jp", "ne.jp"},
        {"user.aseinet.ne.jp", "user.aseinet.ne.jp"},
        {"taro.user.aseinet.ne.jp", "user.aseinet.ne.jp"},
        {"compute.amazonaws.com", "com"},
        {"x.compute.amazonaws.com", "x.compute.amazonaws.com"},
        {"web.x.compute.amazonaws.com", "x.compute.amazonaws.com"},
        // The list holds "東京.jp" in Unicode; punycode meets it alike.
        {"東京.jp", "東京.jp"},
        {"xn--1lqs71d.jp", "xn--1lqs71d.jp"},
        {"XN--1LQS71D.JP", "xn--1lqs71d.jp"},
        {"attacker.xn--1lqs71d.jp", "xn--1lqs71d.jp"},
        {"attacker.東京.jp", "東京.jp"},
        {"東京.co.jp", "co.jp"},  // not every Japanese name is one
        // Two internationalised labels, in every mix of the two forms.
        {"公司.香港", "公司.香港"},
        {"xn--55qx5d.香港", "xn--55qx5d.香港"},
        {"公司.xn--j6w193g", "公司.xn--j6w193g"},
        {"shop.xn--55qx5d.xn--j6w193g", "xn--55qx5d.xn--j6w193g"},
        // The private section counts.
        {"github.io", "github.io"},
        {"octocat.github.io", "github.io"},
        {"io", "io"},
        // The default rule "*": an unknown top-level domain is a suffix.
        {"localhost", "localhost"},
        {"invalid-tld-xyz", "invalid-tld-xyz"},
        {"example.invalid-tld-xyz", "invalid-tld-xyz"},
        // Empty labels own nothing.
        {"", ""},
        {".co.jp", "co.jp"},
        {"a..com", "com"},
    };
    for (const auto& c : cases) {
        const std::size_t got = publicSuffixLabels(c.domain);
        const std::size_t want = labelsOf(c.suffix);
        EXPECT_EQ(got, want) << c.domain << ": got " << got << " labels, want " << want << " (" << c.suffix << ")";
    }
}

// The rules below a domain, as the lint's address model reads them: a
// wildcard on the domain itself first, then every listed name below it.
TEST(PublicSuffix, SuffixesBelow)
{
    const struct {
        const char* domain;
        std::vector<std::string> want;  // "*name" for a wildcard
    } cases[] = {
        {"kobe.jp", {"*kobe.jp", "city.kobe.jp"}},   // "*.kobe.jp", "!city.kobe.jp"
        {"KOBE.JP", {"*kobe.jp", "city.kobe.jp"}},
        {"ck", {"*ck", "www.ck"}},                   // "*.ck", "!www.ck"
        {"sch.uk", {"*sch.uk"}},                     // "*.sch.uk" and no name below
        {"aseinet.ne.jp", {"user.aseinet.ne.jp"}},   // no rule of its own, one below
        {"city.kobe.jp", {}},                        // an exception: registrable whatever stands before
        {"example.com", {}},                         // the list names nothing that ends in it
        {"example.co.jp", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        for (const SuffixBelow& below : publicSuffixesBelow(c.domain)) {
            got.push_back((below.wildcard ? "*" : "") + below.name);
        }
        EXPECT_EQ(got, c.want) << c.domain << ": got " << testing::PrintToString(got) << ", want "
                               << testing::PrintToString(c.want);
    }
}

// A pattern in Quorvex.conf writes a Japanese label in Shift_JIS; it meets
// the list through its Unicode form. "山" is 0x8E 0x52: its second byte is
// an 'R', which must stay one.
TEST(PublicSuffix, ShiftJisLabels)
{
    const struct {
        const char* bytes;
        const char* utf8;
        bool suffix;
    } cases[] = {
        {"\x8E\x52\x8C\xFB.jp", "山口.jp", true},
        {"\x8E\x52\x8C\xFB.JP", "山口.JP", true},
        {"www.\x8E\x52\x8C\xFB.jp", "www.山口.jp", false},
        {"\x93\x8C\x8B\x9E.jp", "東京.jp", true},
        {"\x8E\x72\x8C\xFB.jp", "屍口.jp", false},  // 0x52 of "山" lowered to 'r'
        {"\x80.jp", "\xEF\xBF\xBD.jp", false},  // no character
        {"example.com", "example.com", false},
        {"co.jp", "co.jp", true},
    };
    for (const auto& c : cases) {
        const std::string domain = domainFromCp932(c.bytes);
        EXPECT_EQ(domain, c.utf8) << c.utf8;
        const bool got = publicSuffixLabels(domain) == labelsOf(domain);
        EXPECT_EQ(got, c.suffix) << c.utf8 << ": got " << got << " for being its own suffix, want " << c.suffix;
    }
}

}  // namespace
