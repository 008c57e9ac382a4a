// The lint's report in its forms: the line of words a finding prints as,
// and the JSON object a script reads, valid JSON whatever bytes the
// configuration holds, alone on its line or in one document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json_text.h"
#include "lint.h"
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
    std::vector<LintFinding> findings = lintConfig("TO=^a@x\\.example$\nALL=.*\n");
    // An example no analysis here makes: Shift_JIS, a control byte, a byte
    // that forms no character.
    ReachFinding odd;
    odd.kind = ReachFinding::Kind::OtherSender;
    odd.subject = PatternSubject{"^x", false};
    odd.example = "\x95\x5C\r\xEF" "a";
    findings.push_back(LintFinding{LintKind::OtherSender, 9, odd});

    EXPECT_EQ(lintReport("dir/q.conf", findings, LintFormat::Text, OutputEncoding::Utf8),
              "dir/q.conf:2: pattern \".*\" names no domain and allows mail to any, for example the entry \"a@a\""
              " [any-domain]\n"
              "dir/q.conf:9: section name \"^x\" selects the sender text \"\xE8\xA1\xA8\\r\\xEF" "a\", which holds no"
              " address (it names none) [other-sender]\n");
    const std::string cp932 = lintReport("dir/q.conf", findings, LintFormat::Text, OutputEncoding::Cp932);
    EXPECT_EQ(cp932.substr(cp932.find('\n') + 1),
              "dir/q.conf:9: section name \"^x\" selects the sender text \"\x95\x5C\\r\\xEF" "a\", which holds no"
              " address (it names none) [other-sender]\n");
    const std::string objects[] = {
        "{\"file\":\"dir/q.conf\",\"line\":2,\"kind\":\"any-domain\",\"message\":\"pattern \\\".*\\\" names no"
        " domain and allows mail to any, for example the entry \\\"a@a\\\"\",\"example\":\"a@a\"}",
        "{\"file\":\"dir/q.conf\",\"line\":9,\"kind\":\"other-sender\",\"message\":\"section name \\\"^x\\\""
        " selects the sender text \\\"\xE8\xA1\xA8\\\\r\\\\xEFa\\\", which holds no address (it"
        " names none)\",\"example\":\"\xE8\xA1\xA8\\r\\\\xEFa\"}",
    };
    // JSON Lines: one object a line, nothing for a clean file; the document:
    // the same objects in one array, an empty one for a clean file.
    EXPECT_EQ(lintReport("dir/q.conf", findings, LintFormat::JsonLines, OutputEncoding::Utf8),
              objects[0] + "\n" + objects[1] + "\n");
    EXPECT_EQ(lintReport("q.conf", {}, LintFormat::JsonLines, OutputEncoding::Utf8), "");
    EXPECT_EQ(lintReport("dir/q.conf", findings, LintFormat::Json, OutputEncoding::Utf8),
              "[\n" + objects[0] + ",\n" + objects[1] + "\n]\n");
    EXPECT_EQ(lintReport("dir/q.conf", {findings[0]}, LintFormat::Json, OutputEncoding::Utf8),
              "[\n" + objects[0] + "\n]\n");
    EXPECT_EQ(lintReport("q.conf", {}, LintFormat::Json, OutputEncoding::Utf8), "[]\n");
}

}  // namespace
