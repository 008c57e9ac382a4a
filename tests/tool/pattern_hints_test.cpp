// The lint's pattern heuristics together: empty alternatives, unescaped dots
// between letters or digits, and Shift_JIS characters whose second byte is a
// regex special. Where a pattern's mail can go is mail_reach_test.cpp's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint_words.h"
#include "pattern_hints.h"

namespace {

// Case holds a pattern, its reading as an entry (true) or as a section name (false), and one
// phrase per expected hint, in order; an empty list demands no hint.
struct Case {
    const char* name;
    std::string pattern;
    bool address;
    std::vector<std::string> want;  // one phrase per expected hint, in order
};

// patternHints must give as many hints as there are phrases, each naming this pattern as its
// subject, and the i-th hint's words must hold the i-th phrase. Quiet cases show where the
// heuristics hold back: an empty alternative inside a group, a dot in a set or before a repeat,
// and a special second byte already escaped by a doubled backslash or written as \x escapes.
TEST(PatternHints, Table)
{
    const Case cases[] = {
        {"anchored and escaped: nothing", "^[a-z]+@office\\.example$", true, {}},
        {"a stray | at the end", "^bob@x\\.example$|", true,
         {"pattern \"^bob@x\\.example$|\" has an empty alternative (nothing before or after a \"|\"), which is found in every entry"}},
        {"a doubled | in a section name", "^taro@x\\.example$||^hanako@x\\.example$", false,
         {"which is found in every sender text; remove the stray"}},
        {"an empty alternative inside a group is an optional part", "^(bob|)@x\\.example$", true, {}},
        {"dot between letters", "^a@example.com$", true,
         {"the unescaped \".\" in \"example.com\" matches any character, so it also allows \"exampleXcom\""}},
        {"dot between digits", "^a@10.0\\.0\\.1$", true, {"in \"10.0\" matches any character, so it also allows \"10X0\""}},
        {"further dots counted", "^a@mail.example.com$", true, {"in \"mail.example\" matches any character, so it also allows \"mailXexample\"; write \"\\.\" for a dot (1 more such"}},
        {"dot in a set is literal", "^a@example[.]com$", true, {}},
        {"dot before a repeat is meant", "^.*@x\\.example$", true, {}},
        {"dot in a section name", "^Boss <b@office.example>$", false,
         {"section name \"^Boss <b@office.example>$\": the unescaped \".\" in \"office.example\""}},
        {"kanji ending in a backslash", "^\x95\x5C@x\\.example$", true, {"write the character as \\x95\\x5C"}},
        {"katakana so escapes the $", "^\x83\x5C$", true, {"(it escapes the character after it)"}},
        {"two specials, one message each", "^\x94\x5C\x83\x7B$", true, {"\\x94\\x5C", "(it opens a repeat count)"}},
        {"a doubled backslash after the kanji is the old workaround", "^\x95\x5C\\@x\\.example$", true, {}},
        {"safe kanji", "^\x8E\x52\x93\x63@x\\.example$", true, {}},
        {"a carriage return left in the value", "^a@x\\.example$\r", true, {"holds a carriage return"}},
        {"escaped form is safe", "^\\x95\\x5C@x\\.example$", true, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const PatternHint& hint : patternHints(c.pattern, c.address)) {
            EXPECT_EQ(hint.subject.source, c.pattern) << c.name;
            got.push_back(findingWords(hint, OutputEncoding::Utf8));
        }
        std::string shown;
        for (const std::string& hint : got) shown += "\n  " + hint;
        // This ASSERT sits in the test body, so a wrong count ends the whole test at this case.
        ASSERT_EQ(got.size(), c.want.size()) << c.name << ": got" << shown;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Matching a phrase anywhere lets a case check the middle of a long message, such as
            // "(1 more such" for the second unescaped dot of "mail.example.com".
            EXPECT_NE(got[i].find(c.want[i]), std::string::npos)
                << c.name << ": got " << got[i] << "\nwant the phrase " << c.want[i];
        }
    }
}

// One hint is rendered twice: for UTF-8 output the character is converted before it is quoted,
// while for Cp932 its two bytes are shown as they are.
TEST(PatternHints, ShiftJisCharacterShownInTheChosenEncoding)
{
    const std::string pattern = "^\x95\x5C$";
    const std::vector<PatternHint> hints = shiftJisHints(pattern, true);
    ASSERT_EQ(hints.size(), 1u);
    const std::string utf8 = findingWords(hints[0], OutputEncoding::Utf8);
    const std::string raw = findingWords(hints[0], OutputEncoding::Cp932);
    // The message names the final byte as a backslash between double quotes.
    EXPECT_NE(utf8.find("\"\xE8\xA1\xA8\" ends in the byte \"\\\""), std::string::npos) << utf8;
    EXPECT_NE(raw.find("\"\x95\x5C\" ends in the byte \"\\\""), std::string::npos) << raw;
}

}  // namespace
