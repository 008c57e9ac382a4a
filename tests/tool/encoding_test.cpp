// Encodings of quorvex-check: Shift_JIS to UTF-8 with a fixed mark for bytes
// that form no character, UTF-8 to Shift_JIS with no stand-ins, and the
// quoting of text inside messages.
#include <gtest/gtest.h>

#include "encoding.h"
#include "text_cases.h"

namespace {

TEST(Encoding, Cp932ToUtf8)
{
    const TextCase cases[] = {
        {"ascii and control bytes pass", "a\\b\r\n\t\x01", "a\\b\r\n\t\x01"},
        {"double-byte kanji", "\x95\x5C", "\xE8\xA1\xA8"},                       // 表
        {"hiragana and ideographic stop", "\x82\xC8\x81\x42", "\xE3\x81\xAA\xE3\x80\x82"},  // な。
        {"half-width katakana", "\xB1\xDF", "\xEF\xBD\xB1\xEF\xBE\x9F"},         // ｱﾟ
        {"lone lead byte at the end", "a\x95", "a\xEF\xBF\xBD"},
        {"lead byte before a line feed", "\x81\n", "\xEF\xBF\xBD\n"},
        {"bytes outside the code page", std::string("\x80\xA0\xFD\xFF", 4),
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"nul byte kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    expectEachText(cases, cp932ToUtf8);
}

TEST(Encoding, Utf8ToCp932)
{
    const TextCase converted[] = {
        {"ascii, backslash included", "a\\b@x", "a\\b@x"},
        {"kanji whose second byte is a backslash", "\xE8\xA1\xA8", "\x95\x5C"},               // 表
        {"kanji whose second byte is a vertical bar", "\xE3\x83\x9D", "\x83\x7C"},           // ポ
        {"half-width katakana", "\xEF\xBD\xB1", "\xB1"},                                     // ｱ
        {"NEC special character", "\xE2\x91\xA0", "\x87\x40"},                              // ①
        {"IBM extension kanji", "\xE9\xAB\x99", "\xFB\xFC"},                                // 髙
        {"empty text", "", ""},
    };
    expectEachText(converted, [](const std::string& utf8) {
        std::string got;
        EXPECT_TRUE(utf8ToCp932(utf8, got));
        return got;
    });
    const TextCase refused[] = {
        {"emoji, outside the code page", "a\xF0\x9F\x98\x80", ""},
        {"euro sign, outside the code page", "\xE2\x82\xAC", ""},
        {"not UTF-8: a Shift_JIS byte pair", "\x95\x5C", ""},
        {"not UTF-8: an encoded surrogate", "\xED\xA0\x80", ""},
        {"not UTF-8: a cut sequence", "a\xE8\xA1", ""},
    };
    for (const TextCase& c : refused) {
        std::string got;
        EXPECT_FALSE(utf8ToCp932(c.input, got)) << c.name << ": got " << got;
    }
}

TEST(Encoding, Cp932OutputIsUnchanged)
{
    const std::string bytes = "\x95\x5C\x80\r\n";
    EXPECT_EQ(encodeForOutput(bytes, OutputEncoding::Cp932), bytes);
}

TEST(Encoding, QuoteForMessage)
{
    const TextCase cases[] = {
        {"carriage return and line feed escaped", "a\rb\n", "a\\rb\\n"},
        {"tab and other controls", "\t\x01\x7F", "\\t\\x01\\x7F"},
        {"a kanji ending in a backslash stays whole", "\x95\x5C\x72", "\xE8\xA1\xA8r"},
        {"a lead byte before an escape does not pair with its backslash", "\x95\r", "\\x95\\r"},
        {"bytes that form no character shown by value", "a\x80\xFF\x81", "a\\x80\\xFF\\x81"},
        {"backslashes of a pattern stay as written", "^a\\.b$", "^a\\.b$"},
        // 0xEF 0x65 has the form of a pair, but the code page defines no
        // character there: the lead byte by value, the "e" as itself.
        {"a lead byte whose pair is undefined", "bob\xEF" "example.com", "bob\\xEFexample.com"},
    };
    expectEachText(cases, [](const std::string& text) { return quoteForMessage(text, OutputEncoding::Utf8); });
    EXPECT_EQ(quoteForMessage("\x95\x5C\r", OutputEncoding::Cp932), "\x95\x5C\\r");
}

}  // namespace
