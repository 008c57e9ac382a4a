// The UTF-16 judgement of a file (Notepad's "Unicode" in both orders, with
// and without the mark, never a Shift_JIS or UTF-8 file) and its reading as
// UTF-8, pairs of surrogates joined and broken units marked.
#include <gtest/gtest.h>

#include <string>

#include "text_cases.h"
#include "utf16_file.h"
#include "utf16_text.h"

namespace {

TEST(Utf16File, JudgesWhetherAFileIsUtf16)
{
    // The ASCII in this text gives each unmarked form a zero byte in every other position, which
    // the Japanese-only case below lacks, and the CR LF pairs come through as they are.
    const std::u16string config = u"# \u8A2D\u5B9A\r\nTO=^a@x$\r\n";  // 設定
    const struct {
        const char* name;
        // A std::string, not a const char*, so that a case can carry NUL bytes, as the eleven-byte
        // literal in the NUL case does.
        std::string bytes;
        bool want;
    } cases[] = {
        {"little-endian with a mark", utf16Bytes(config, Utf16Form::LittleWithMark), true},
        {"big-endian with a mark", utf16Bytes(config, Utf16Form::BigWithMark), true},
        {"little-endian without a mark", utf16Bytes(config, Utf16Form::LittleWithoutMark), true},
        {"big-endian without a mark", utf16Bytes(config, Utf16Form::BigWithoutMark), true},
        {"a mark alone", "\xFF\xFE", true},
        {"Japanese only, without a mark: not told apart from other bytes",
         utf16Bytes(u"\u5C71\u7530\u592A\u90CE", Utf16Form::LittleWithoutMark), false},
        {"ASCII", "TO=^a@x$\r\n", false},
        {"Shift_JIS", "# \x90\xDD\x92\xE8\r\nTO=^a@x$\r\n", false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF# \xE8\xA8\xAD\xE5\xAE\x9A\nTO=^a@x$\n", false},
        {"an odd size without a mark", utf16Bytes(config, Utf16Form::LittleWithoutMark) + "x", false},
        {"a NUL here and there", std::string("TO=^a\0@x$\r\n", 11) + "x", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) {
        // The case name is streamed so that a failure says which input was misjudged.
        EXPECT_EQ(looksLikeUtf16(c.bytes), c.want) << c.name;
    }
}

// U+1F600 is stored as the surrogates D83D DE00 and must come out as the one four-byte sequence F0
// 9F 98 80. A lone surrogate of either kind, or a trailing odd byte, must come out as EF BF BD
// (U+FFFD) in its place, with the characters around it kept.
TEST(Utf16File, ReadsAsUtf8)
{
    const TextCase cases[] = {
        {"mark dropped, CR LF kept", utf16Bytes(u"# \u8A2D\u5B9A\r\nTO=^a$\r\n", Utf16Form::LittleWithMark),
         "# \xE8\xA8\xAD\xE5\xAE\x9A\r\nTO=^a$\r\n"},
        {"big-endian", utf16Bytes(u"a\u00E9\u8A2D", Utf16Form::BigWithMark), "a\xC3\xA9\xE8\xA8\xAD"},
        {"without a mark", utf16Bytes(u"TO=\uFF71", Utf16Form::LittleWithoutMark), "TO=\xEF\xBD\xB1"},
        {"a pair of surrogates is one character", utf16Bytes(u"a\U0001F600b", Utf16Form::LittleWithMark),
         "a\xF0\x9F\x98\x80" "b"},
        {"a high surrogate without its pair", utf16Bytes(u"a\xD83D" u"b", Utf16Form::LittleWithMark),
         "a\xEF\xBF\xBD" "b"},
        {"a high surrogate at the end", utf16Bytes(u"a\xD83D", Utf16Form::BigWithMark), "a\xEF\xBF\xBD"},
        {"a low surrogate alone", utf16Bytes(u"\xDE00" u"a", Utf16Form::LittleWithMark), "\xEF\xBF\xBD" "a"},
        {"half a unit at the end", utf16Bytes(u"ab", Utf16Form::LittleWithMark) + "c", "ab\xEF\xBF\xBD"},
    };
    expectEachText(cases, utf16ToUtf8);
}

}  // namespace
