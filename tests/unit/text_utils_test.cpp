// splitKeyValue (and the trimming of its key and value) and toUpperAscii.
#include <gtest/gtest.h>

#include "text_utils.h"

namespace {

// The key and the value lose spaces and tabs at both ends, and nothing
// else: not a line end, not a full-width space, not a blank inside.
TEST(SplitKeyValue, TrimsOnlySpacesAndTabsAtBothEnds)
{
    struct Case {
        std::string side, want;
    } cases[] = {
        {" \t a b \t", "a b"},
        {"abc", "abc"},
        {"\rabc\n", "\rabc\n"},
        {"\x81\x40x\x81\x40", "\x81\x40x\x81\x40"},  // full-width space stays
    };
    for (const Case& c : cases) {
        const std::string line = c.side + "=" + c.side;  // the key and the value point into it
        std::string_view key, value;
        ASSERT_TRUE(splitKeyValue(line, '=', key, value)) << "side \"" << c.side << "\"";
        EXPECT_EQ(key, c.want) << "key of side \"" << c.side << "\": got \"" << key << "\", want \"" << c.want << "\"";
        EXPECT_EQ(value, c.want) << "value of side \"" << c.side << "\": got \"" << value << "\", want \"" << c.want
                                 << "\"";
    }
    // A side of blanks alone is empty.
    for (const std::string blanks : {" ", "\t", " \t "}) {
        const std::string blankKey = blanks + "=x", blankValue = "K=" + blanks;
        std::string_view key, value;
        EXPECT_FALSE(splitKeyValue(blankKey, '=', key, value)) << "key \"" << blanks << "\"";
        EXPECT_EQ(key, "") << "key \"" << blanks << "\"";
        EXPECT_FALSE(splitKeyValue(blankValue, '=', key, value)) << "value \"" << blanks << "\"";
        EXPECT_EQ(value, "") << "value \"" << blanks << "\"";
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
