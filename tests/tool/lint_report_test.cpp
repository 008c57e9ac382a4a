// The lint's report in its two forms: the line of words a finding prints as,
// and the JSON object a script reads, valid JSON whatever bytes the
// configuration holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_text.h"
#include "lint_report.h"

namespace {

TEST(LintReport, JsonStringsEscapeWhatJsonMustAndKeepCharacters)
{
    const struct {
        const char* name;
        std::string utf8;
        std::string want;
    } cases[] = {
        {"plain", "a@b", "\"a@b\""},
        {"quote and backslash", "\"\\.\"", "\"\\\"\\\\.\\\"\""},
        {"line ends and tab", "\r\n\t", "\"\\r\\n\\t\""},
        {"other control bytes", std::string("\x00\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\x7f\""},
        {"characters kept", "\xE8\xA1\xA8\xEF\xBD\xB1", "\"\xE8\xA1\xA8\xEF\xBD\xB1\""},
        {"a byte that is no UTF-8", "a\xFF" "b", "\"a\\ufffdb\""},
        {"a character cut short", "\xE8\xA1", "\"\\ufffd\\ufffd\""},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.utf8), c.want) << c.name;
}

TEST(LintReport, ShiftJisTextIsConvertedAndAByteThatFormsNoCharacterShown)
{
    const struct {
        const char* name;
        std::string cp932;
        std::string want;
    } cases[] = {
        {"ASCII", "a@b.example", "a@b.example"},
        {"a kanji whose second byte is a backslash", "\x95\x5C@x", "\xE8\xA1\xA8@x"},
        {"half-width katakana", "\xB1", "\xEF\xBD\xB1"},
        {"control bytes kept for the document's escapes", "a\r\n\tb", "a\r\n\tb"},
        {"a lead byte without its pair", "bob\xEF" "example.com", "bob\\xEFexample.com"},
        {"bytes outside the code page", "\x80\xA0\xFD", "\\x80\\xA0\\xFD"},
    };
    for (const auto& c : cases) EXPECT_EQ(cp932ToUtf8Marked(c.cp932), c.want) << c.name;
}

TEST(LintReport, TextAndJsonSayTheSameFindings)
{
    const std::vector<LintMessage> findings = {
        {3, "pattern \".*\" names no domain and allows mail to any, for example the entry \"a@a\"",
         LintKind::AnyDomain, std::string("a@a")},
        {4, "section name \"\xE8\xA1\xA8\" says \"\\x\"", LintKind::PatternHint, std::nullopt},
        {9, "an odd example", LintKind::OtherSender, std::string("\x95\x5C\r\xEF" "a")},
    };
    EXPECT_EQ(lintReport("dir/Quorvex.conf", findings, LintFormat::Text),
              "dir/Quorvex.conf:3: pattern \".*\" names no domain and allows mail to any, for example the entry"
              " \"a@a\" [any-domain]\n"
              "dir/Quorvex.conf:4: section name \"\xE8\xA1\xA8\" says \"\\x\" [pattern-hint]\n"
              "dir/Quorvex.conf:9: an odd example [other-sender]\n");
    EXPECT_EQ(lintReport("dir/Quorvex.conf", findings, LintFormat::Json),
              "{\"file\":\"dir/Quorvex.conf\",\"line\":3,\"kind\":\"any-domain\",\"message\":\"pattern \\\".*\\\" names"
              " no domain and allows mail to any, for example the entry \\\"a@a\\\"\",\"example\":\"a@a\"}\n"
              "{\"file\":\"dir/Quorvex.conf\",\"line\":4,\"kind\":\"pattern-hint\",\"message\":\"section name"
              " \\\"\xE8\xA1\xA8\\\" says \\\"\\\\x\\\"\",\"example\":null}\n"
              "{\"file\":\"dir/Quorvex.conf\",\"line\":9,\"kind\":\"other-sender\",\"message\":\"an odd example\","
              "\"example\":\"\xE8\xA1\xA8\\r\\\\xEFa\"}\n");
    EXPECT_EQ(lintReport("q.conf", {}, LintFormat::Json), "");
}

}  // namespace
