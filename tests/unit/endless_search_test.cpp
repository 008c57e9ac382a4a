// Patterns on which the library's search would never end are refused as they
// are compiled, so neither the plug-in's send nor the tool ever runs one;
// (*ACCEPT) elsewhere, and atomic groups without it, compile as before.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;

namespace {

bool compiles(const std::string& source)
{
    try {
        compilePattern(source);
        return true;
    } catch (const boost::regex_error&) {
        return false;
    }
}

TEST(EndlessSearch, RefusedAsTheyAreCompiled)
{
    // Each refused form was seen to keep the library's search running for
    // good on every text, the empty one included.
    const char* refused[] = {
        "(?>(*ACCEPT)){1}",
        "(?>(*ACCEPT))+",
        "(?>a?(*ACCEPT))+",
        "(?>a|(*ACCEPT))+",
        "(?>(*COMMIT)(*ACCEPT))+",
        "(?:(*ACCEPT))++",           // a possessive repeat is an atomic group
        "\r(?i:(*ACCEPT){2,3}+)++",  // found by the fuzzer
        "(?=(?>(*ACCEPT))+)",
        "(?|(?>(*ACCEPT)))+",
        "(?>a(*ACCEPT))",  // ends, but is refused with the rest
    };
    for (const char* source : refused) EXPECT_FALSE(compiles(source)) << source;
    const char* kept[] = {
        "^bob@example\\.com(*ACCEPT)$",
        "(?>a)(*ACCEPT)",
        "a++(*ACCEPT)",
        "(?=(*ACCEPT))+",
        "((*ACCEPT))+",
        "(?>(?1))+((*ACCEPT))",
        "[(*ACCEPT)]++",
        "(?>[^@\\s]+)@example\\.com$",
    };
    for (const char* source : kept) EXPECT_TRUE(compiles(source)) << source;
}

TEST(EndlessSearch, TheRuleIsSkippedAndTheCheckEnds)
{
    AllowListConfig config;
    parseText(config, "TO=(?>a?(*ACCEPT))+\nTO=^bob@example\\.com$\n");
    ASSERT_NE(config.defaultRules, nullptr);
    EXPECT_EQ(sources(config.defaultRules->to), std::vector<std::string>{"^bob@example\\.com$"});
    EXPECT_TRUE(evaluate(config, "me@example.com", "bob@example.com").allowed);
    EXPECT_FALSE(evaluate(config, "me@example.com", "eve@attacker.net").allowed);
}

}  // namespace
