// The UTF-8 judgement of a configuration file, both ways round (UTF-8 that
// is valid Shift_JIS, Shift_JIS that is valid UTF-8), the strict decoder
// under it, and the Shift_JIS copy (of UTF-8 or UTF-16) that is made whole
// or not at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sjis_copy.h"
#include "utf16_text.h"
#include "utf8_file.h"

namespace {

TEST(Utf8File, JudgesWhichReadingIsPlausible)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool want;
    } cases[] = {
        {"ASCII only", "TO=^a@example\\.com$\n", false},
        {"a byte-order mark before ASCII", "\xEF\xBB\xBF# x\nTO=^a$\n", true},
        // 山田 in UTF-8; as Shift_JIS E5 B1 | B1 | E7 94 | B0: valid but rare characters.
        {"UTF-8 kanji that also read as Shift_JIS", "[^\xE5\xB1\xB1\xE7\x94\xB0 <t@x>$]\n", true},
        // 保管用: the Shift_JIS reading has one common character and five rare ones.
        {"UTF-8 comment after a rule", "BCC=^a@x$  # \xE4\xBF\x9D\xE7\xAE\xA1\xE7\x94\xA8\n", true},
        {"Shift_JIS kanji, not UTF-8 at all", "[^\x8E\x52\x93\x63 <t@x>$]\n", false},
        // ﾃｽ is C3 BD in Shift_JIS, "ý" in UTF-8: valid both ways, no Japanese as UTF-8.
        {"Shift_JIS half-width katakana that is valid UTF-8", "[^\xC3\xBD <t@x>$]\n", false},
        // 蠢 (E8 A0 A2) as UTF-8; as Shift_JIS a second-level kanji and ｢.
        {"valid both ways, more plausible as UTF-8", "[^\xE8\xA0\xA2]\n", true},
        // 山 (8E 52) is common Shift_JIS and no UTF-8, so the file is not UTF-8
        // even though its other line is.
        {"UTF-8 line in a Shift_JIS file", "[^\x8E\x52$]\n[^\xE5\xB1\xB1$]\n", false},
        {"Latin letters in UTF-8 only", "[^Jos\xC3\xA9 <j@x>$]\n", false},
        // 与偉 in UTF-8 reads as 荳主♂ in Shift_JIS: two common characters, as
        // many as the UTF-8 reading's kanji.
        {"UTF-8 kanji whose Shift_JIS reading is common", "[^\xE4\xB8\x8E\xE5\x81\x89$]\n", true},
        // ﾛ阪ヮ in Shift_JIS reads as an Arabic letter and ノ in UTF-8.
        {"Shift_JIS whose UTF-8 reading holds one katakana", "[^\xDB\x8D\xE3\x83\x8E$]\n", false},
        // As Shift_JIS each smiley holds a common character (98 80).
        {"UTF-8 smileys outnumber the kanji", "# \xF0\x9F\x98\x80\xF0\x9F\x98\x80\n[^\xE5\xB1\xB1$]\n", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksLikeUtf8(c.bytes), c.want) << c.name << ": got " << !c.want << ", want " << c.want;
    }
}

TEST(Utf8File, DecodesOnlyWellFormedCharacters)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t wantLength;  // 0: no character
        unsigned wantCodePoint;
    } cases[] = {
        {"ASCII", "a", 1, 0x61},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE5\xB1\xB1", 3, 0x5C71},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"overlong two bytes", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short", "\xE5\xB1", 0, 0},
        {"continuation byte alone", "\x80", 0, 0},
        {"second byte not a continuation", "\xE5\x41\xB1", 0, 0},
    };
    for (const Case& c : cases) {
        unsigned codePoint = 0;
        const std::size_t length = decodeUtf8(c.bytes, 0, codePoint);
        EXPECT_EQ(length, c.wantLength) << c.name;
        if (length != 0) {
            EXPECT_EQ(codePoint, c.wantCodePoint) << c.name;
        }
    }
}

TEST(Utf8File, ShiftJisCopyIsWholeOrNothing)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool wantOk;
        std::string want;  // the copy, or the start of the first problem
    } cases[] = {
        {"kanji converted, CR LF kept", "# \xE5\xB1\xB1\r\nTO=^a$\r\n", true, "# \x8E\x52\r\nTO=^a$\r\n"},
        {"byte-order mark dropped", "\xEF\xBB\xBF[^\xE5\xB1\xB1$]\nTO=^a$", true, "[^\x8E\x52$]\nTO=^a$"},
        {"ASCII stays as it is", "TO=^a$\n", true, "TO=^a$\n"},
        {"a character without a Shift_JIS form names its line", "# ok\nTO=^\xE5\xB1\xB1\xF0\x9F\x98\x80$\n", false,
         "line 2: \"\xF0\x9F\x98\x80\" (U+1F600) has no Shift_JIS form"},
        {"Shift_JIS is not converted again", "# \x8E\x52\nTO=^a$\n", false, "line 1: the file does not read as UTF-8"},
        {"Shift_JIS that is valid UTF-8 neither", "TO=^a$\n[^\xC3\xBD$]\n", false,
         "line 2: the file does not read as UTF-8"},
        {"a byte-order mark before Shift_JIS", "\xEF\xBB\xBF# \x8E\x52\n", false, "line 1: the file does not read"},
        // Notepad's "Unicode": converted whatever the order and the mark.
        {"UTF-16 converted, CR LF kept", utf16Bytes(u"# \u5C71\r\nTO=^a$\r\n", Utf16Form::LittleWithMark), true,
         "# \x8E\x52\r\nTO=^a$\r\n"},
        {"big-endian UTF-16", utf16Bytes(u"[^\u5C71$]\nTO=^a$", Utf16Form::BigWithMark), true, "[^\x8E\x52$]\nTO=^a$"},
        {"UTF-16 without a mark", utf16Bytes(u"TO=^\u8868@x$\n", Utf16Form::LittleWithoutMark), true,
         "TO=^\x95\x5C@x$\n"},
        {"UTF-16 Latin letters, which the UTF-8 judgement would doubt", utf16Bytes(u"# \u00D7\n", Utf16Form::LittleWithMark),
         true, "# \x81\x7E\n"},
        {"a UTF-16 character without a Shift_JIS form names its line",
         utf16Bytes(u"# ok\r\nTO=^\U0001F600$\r\n", Utf16Form::LittleWithMark), false,
         "line 2: \"\xF0\x9F\x98\x80\" (U+1F600) has no Shift_JIS form"},
        {"a broken UTF-16 unit names its line", utf16Bytes(u"# ok\nTO=^\xD800$\n", Utf16Form::LittleWithMark), false,
         "line 2: \"\xEF\xBF\xBD\" (U+FFFD) has no Shift_JIS form"},
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        std::vector<std::string> problems;
        const bool ok = shiftJisCopy(c.bytes, out, problems);
        EXPECT_EQ(ok, c.wantOk) << c.name;
        if (c.wantOk) {
            EXPECT_EQ(out, c.want) << c.name;
            EXPECT_TRUE(problems.empty()) << c.name << ": got " << problems.front();
        } else {
            EXPECT_EQ(out, "") << c.name << ": a refused copy must leave nothing";
            ASSERT_FALSE(problems.empty()) << c.name;
            EXPECT_EQ(problems.front().compare(0, c.want.size(), c.want), 0)
                << c.name << ": got " << problems.front() << "\nwant it to start with " << c.want;
        }
    }
}

TEST(Utf8File, EveryLineWithoutAShiftJisFormIsNamed)
{
    std::string out;
    std::vector<std::string> problems;
    EXPECT_FALSE(shiftJisCopy(
        "\xF0\x9F\x98\x80 \xE5\xB1\xB1\xE7\x94\xB0\n\xE5\xB1\xB1\xE7\x94\xB0\nx\xF0\x9F\x98\x81\n", out, problems));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].compare(0, 8, "line 1: "), 0) << problems[0];
    EXPECT_EQ(problems[1].compare(0, 8, "line 3: "), 0) << problems[1];
    EXPECT_NE(problems[1].find("U+1F601"), std::string::npos) << problems[1];
}

}  // namespace
