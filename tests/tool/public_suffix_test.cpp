// Public suffixes by the built-in list: plain rules, wildcards and their
// exceptions, the private section, letter case and the default rule.
#include <gtest/gtest.h>

#include <string>

#include "public_suffix.h"

namespace {

TEST(PublicSuffix, Table)
{
    const struct {
        const char* domain;
        bool want;
    } cases[] = {
        {"com", true},
        {"co.jp", true},
        {"CO.JP", true},
        {"github.io", true},           // the list's private section counts
        {"example.com", false},
        {"example.co.jp", false},
        {"foo.kawasaki.jp", true},     // "*.kawasaki.jp"
        {"city.kawasaki.jp", false},   // "!city.kawasaki.jp"
        {"kawasaki.jp", false},
        {"a.foo.kawasaki.jp", false},
        {"localhost", true},           // one label: the default rule
        {"invalid-tld-xyz", true},
        {"", true},
        {"example.github.io", false},
        {"tokyo.jp", true},
        {"shibuya.tokyo.jp", true},
        {"example.shibuya.tokyo.jp", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isPublicSuffix(c.domain), c.want) << c.domain << ": got " << !c.want << ", want " << c.want;
    }
}

}  // namespace
