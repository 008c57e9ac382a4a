// Public suffixes and registrable domains by the built-in list: plain rules,
// wildcards and their exceptions, internationalised names in Unicode, in
// punycode and mixed, Shift_JIS labels, the private section, letter case and
// the default rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "public_suffix.h"

namespace {

const char NONE[] = "(none)";

TEST(PublicSuffix, Table)
{
    const struct {
        const char* domain;
        const char* suffix;
        const char* registrable;  // NONE when it has none
        bool isSuffix;
    } cases[] = {
        {"com", "com", NONE, true},
        {"example.com", "com", "example.com", false},
        {"www.example.com", "com", "example.com", false},
        {"EXAMPLE.Com", "com", "example.com", false},
        {"co.jp", "co.jp", NONE, true},
        {"CO.JP", "co.jp", NONE, true},
        {"example.co.jp", "co.jp", "example.co.jp", false},
        {"tokyo.jp", "tokyo.jp", NONE, true},
        {"shibuya.tokyo.jp", "shibuya.tokyo.jp", NONE, true},  // the longest rule prevails
        {"a.shibuya.tokyo.jp", "shibuya.tokyo.jp", "a.shibuya.tokyo.jp", false},
        // "*.kobe.jp": every name one label below kobe.jp is a suffix, kobe.jp
        // itself is not one...
        {"kobe.jp", "jp", "kobe.jp", false},
        {"chuo.kobe.jp", "chuo.kobe.jp", NONE, true},
        {"evil.chuo.kobe.jp", "chuo.kobe.jp", "evil.chuo.kobe.jp", false},
        {"bob.evil.chuo.kobe.jp", "chuo.kobe.jp", "evil.chuo.kobe.jp", false},
        // ...except "!city.kobe.jp": its suffix is the rule without its first label.
        {"city.kobe.jp", "kobe.jp", "city.kobe.jp", false},
        {"www.city.kobe.jp", "kobe.jp", "city.kobe.jp", false},
        {"CITY.KOBE.JP", "kobe.jp", "city.kobe.jp", false},
        // A wildcard of one label below a top-level domain, with an exception.
        {"ck", "ck", NONE, true},
        {"a.ck", "a.ck", NONE, true},
        {"b.a.ck", "a.ck", "b.a.ck", false},
        {"www.ck", "ck", "www.ck", false},
        {"x.www.ck", "ck", "www.ck", false},
        // A wildcard deeper in a name; "sch.uk" has no rule of its own.
        {"sch.uk", "uk", "sch.uk", false},
        {"school.sch.uk", "school.sch.uk", NONE, true},
        {"www.school.sch.uk", "school.sch.uk", "www.school.sch.uk", false},
        // Rules below names that have none: "aseinet.ne.jp" and
        // "compute.amazonaws.com" are no suffixes, "user.aseinet.ne.jp" and
        // "*.compute.amazonaws.com" are rules.
        {"aseinet.ne.jp", "ne.jp", "aseinet.ne.jp", false},
        {"user.aseinet.ne.jp", "user.aseinet.ne.jp", NONE, true},
        {"taro.user.aseinet.ne.jp", "user.aseinet.ne.jp", "taro.user.aseinet.ne.jp", false},
        {"compute.amazonaws.com", "com", "amazonaws.com", false},
        {"x.compute.amazonaws.com", "x.compute.amazonaws.com", NONE, true},
        {"web.x.compute.amazonaws.com", "x.compute.amazonaws.com", "web.x.compute.amazonaws.com", false},
        // The list holds "東京.jp" in Unicode; punycode meets it alike.
        {"東京.jp", "東京.jp", NONE, true},
        {"xn--1lqs71d.jp", "xn--1lqs71d.jp", NONE, true},
        {"XN--1LQS71D.JP", "xn--1lqs71d.jp", NONE, true},
        {"attacker.xn--1lqs71d.jp", "xn--1lqs71d.jp", "attacker.xn--1lqs71d.jp", false},
        {"attacker.東京.jp", "東京.jp", "attacker.東京.jp", false},
        {"東京.co.jp", "co.jp", "東京.co.jp", false},  // not every Japanese name is one
        // Two internationalised labels, in every mix of the two forms.
        {"公司.香港", "公司.香港", NONE, true},
        {"xn--55qx5d.香港", "xn--55qx5d.香港", NONE, true},
        {"公司.xn--j6w193g", "公司.xn--j6w193g", NONE, true},
        {"shop.xn--55qx5d.xn--j6w193g", "xn--55qx5d.xn--j6w193g", "shop.xn--55qx5d.xn--j6w193g", false},
        // The private section counts.
        {"github.io", "github.io", NONE, true},
        {"octocat.github.io", "github.io", "octocat.github.io", false},
        {"io", "io", NONE, true},
        // The default rule "*": an unknown top-level domain is a suffix.
        {"localhost", "localhost", NONE, true},
        {"invalid-tld-xyz", "invalid-tld-xyz", NONE, true},
        {"example.invalid-tld-xyz", "invalid-tld-xyz", "example.invalid-tld-xyz", false},
        // Empty labels own nothing.
        {"", "", NONE, true},
        {".co.jp", "co.jp", NONE, false},
        {"a..com", "com", NONE, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(publicSuffix(c.domain), c.suffix) << c.domain;
        const std::optional<std::string> registrable = registrableDomain(c.domain);
        EXPECT_EQ(registrable.value_or(NONE), c.registrable) << c.domain;
        EXPECT_EQ(isPublicSuffix(c.domain), c.isSuffix) << c.domain << ": got " << !c.isSuffix << ", want " << c.isSuffix;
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
        EXPECT_EQ(isPublicSuffix(domain), c.suffix) << c.utf8;
    }
}

}  // namespace
