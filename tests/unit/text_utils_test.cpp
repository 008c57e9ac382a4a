// splitKeyValue, trimBlanks and toUpperAscii.
#include <gtest/gtest.h>

#include "text_utils.h"

namespace {

TEST(TrimBlanks, RemovesOnlySpacesAndTabsAtBothEnds)
{
    struct Case {
        std::string input, want;
    } cases[] = {
        {"", ""},
        {"   ", ""},
        {" \t a b \t", "a b"},
        {"abc", "abc"},
        {"\rabc\n", "\rabc\n"},
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},  // full-width space stays
    };
    for (const Case& c : cases) {
        std::string text = c.input;
        trimBlanks(text);
        EXPECT_EQ(text, c.want) << "input \"" << c.input << "\"";
    }
}

TEST(ToUpperAscii, ChangesOnlyAsciiLetters)
{
    std::string text = "aLl-bcc_z\x82\xa0{";
    toUpperAscii(text);
    EXPECT_EQ(text, "ALL-BCC_Z\x82\xa0{");
}

TEST(SplitKeyValue, Table)
{
    struct Case {
        std::string line;
        bool ok;
        std::string key, value;
    } cases[] = {
        {"ALL = .*office", true, "ALL", ".*office"},
        {"TO=a=b", true, "TO", "a=b"},
        {"  bcc\t=\t.*  ", true, "bcc", ".*"},
        {"=x", false, "", "x"},
        {"TO=", false, "", ""},
        {"TO=   ", false, "TO", ""},
        {"no separator", false, "", ""},
    };
    for (const Case& c : cases) {
        std::string_view key = "old", value = "old";
        EXPECT_EQ(splitKeyValue(c.line, '=', key, value), c.ok) << c.line;
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

}  // namespace
