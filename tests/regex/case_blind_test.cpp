// Whether ignoring case can change what a pattern finds in a text without
// cased bytes: hand-picked patterns with the answer, each "changes nothing"
// held against both compiles on every such text of one or two bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "case_blind.h"
#include "pattern.h"

namespace {

// The texts of one and two bytes that are their own lower-case form, built
// from a few such bytes of every kind (letters, digits, punctuation, line
// ends, Shift_JIS lead and trail bytes).
std::vector<std::string> uncasedTexts()
{
    const PatternTraits traits;
    std::vector<std::string> bytes;
    for (const char c : std::string("ab_z09@.-[]\n\x1b\x82\xa0\x86\xff")) {
        if (traits.translate_nocase(c) == c) bytes.push_back(std::string(1, c));
    }
    std::vector<std::string> texts = {""};
    for (const std::string& first : bytes) {
        texts.push_back(first);
        for (const std::string& second : bytes) texts.push_back(first + second);
    }
    return texts;
}

TEST(CaseBlind, Table)
{
    const struct {
        const char* pattern;
        bool want;
    } cases[] = {
        {"^ann@office\\.example$", true},
        {"^Ann@office$", false},       // a capital takes its lower-case form too
        {"\\x41", false},             // so does one written as an escape
        {"[A-C]", false},
        {"[a-c_]\\d\\w\\s", true},
        {"[@-_]", true},              // the capitals in the range fold out of it: its uncased bytes stay
        {"[[:upper:]]", false},
        {"(?i)Ann", true},            // ignoring case already
        {"(?-i)Ann", true},           // and taken back for the rest
        {"(?i:A)nn", true},
        {"(?i:a)N", false},
        {"(a)\\1", false},            // not modelled: not sure
        {"x(?=a)", false},
    };
    const std::vector<std::string> texts = uncasedTexts();
    for (const auto& c : cases) {
        const bool got = ignoringCaseChangesNothing(c.pattern);
        EXPECT_EQ(got, c.want) << c.pattern << ": got " << got << ", want " << c.want;
        if (!got) continue;
        const auto asWritten = compilePattern(c.pattern);
        const auto ignoring = compilePattern(c.pattern, LetterCase::Ignored);
        for (const std::string& text : texts) {
            EXPECT_EQ(searchPattern(*asWritten, text).found(), searchPattern(*ignoring, text).found())
                << c.pattern << " on " << testing::PrintToString(text) << ": ignoring case finds otherwise";
        }
    }
}

}  // namespace
