// The native build judges bytes above ASCII as the plug-in does in the
// Japanese locale of Windows. The verdicts below were read from the Windows
// build under Wine (the Wine stage compares the two builds on every byte);
// here they guard the native build without Wine. Before the native build
// copied the Windows classification, each of the first group went the other way.
#include <gtest/gtest.h>

#include <string>

#include "pattern.h"

namespace {

TEST(PatternTraits, BytesAboveAsciiAreClassifiedAsOnWindows)
{
    struct Case {
        const char* name;
        const char* pattern;
        std::string text;
        bool want;
    } cases[] = {
        {"half-width katakana is a word byte", "\\w", "\xB1", true},
        {"both bytes of a hiragana character are word bytes", "^\\w+$", "\x82\xA0", true},
        {"half-width katakana is a letter", "[[:alpha:]]", "\xB1", true},
        {"... and not a non-word byte", "\\W", "\xB1", false},
        {"a tab is printable", "[[:print:]]", "\t", true},
        {"0x80 is a control byte", "[[:cntrl:]]", "\x80", true},
        {"case folding turns 0xEF into @", "(?i)@", "\xEF", true},
        {"a lead byte can be a word byte: no boundary between it and a letter", "a\\b", "a\x82", false},
        {"{+2} is no repeat count", "^a{+2}$", "aa", false},
        // Agreed before as well: spaces, digits, other lead bytes.
        {"a lead byte that is no word byte makes a boundary before its trail byte", "\\bA", "\x83" "A", true},
        {"the ideographic space is no space", "\\s", "\x81\x40", false},
        {"a full-width digit is no digit", "\\d", "\x82\x4F", false},
        {"not every byte of a kanji is a word byte (the lead byte 0x93 is none)", "^\\w+$", "\x8E\x52\x93\x63", false},
    };
    for (const Case& c : cases) {
        const bool got = searchPattern(*compilePattern(c.pattern), c.text).found();
        EXPECT_EQ(got, c.want) << c.name << ": pattern " << c.pattern << ", got " << (got ? "found" : "not found");
    }
}

}  // namespace
