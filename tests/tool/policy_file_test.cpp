// The policy test file parse: what a case's fields become, byte for byte, in
// either encoding, and where a line is refused.
#include <gtest/gtest.h>

#include "policy_file.h"

namespace {

std::vector<PolicyCase> parse(const std::string& bytes)
{
    std::vector<PolicyCase> cases;
    PolicyFileError error;
    EXPECT_TRUE(parsePolicyFile(bytes, cases, error)) << "line " << error.line << ": " << error.reason;
    return cases;
}

TEST(PolicyFile, FieldsBecomeTheTextsOfASend)
{
    const std::vector<PolicyCase> cases = parse(
        "\xEF\xBB\xBF# comment\r\n"
        "\r\n"
        "refused |  Ann <a@x>  | a@x ;b@x;; | \\x20c@x\\t | \\\\d\\;e | a@x;b@x\r\n"
        "allowed|\xE3\x80\x80\xE8\xA1\xA8\xE3\x80\x80|t@x\n");
    ASSERT_EQ(cases.size(), 2u);
    const PolicyCase& first = cases[0];
    EXPECT_EQ(first.line, 3);
    EXPECT_FALSE(first.wantAllowed);
    EXPECT_EQ(first.send.from, "Ann <a@x>");
    EXPECT_EQ(first.send.fields[0], "a@x\nb@x");  // empty entries dropped
    EXPECT_EQ(first.send.fields[1], " c@x\t");    // escaped blanks stay
    EXPECT_EQ(first.send.fields[2], "\\d;e");
    EXPECT_TRUE(first.listedGiven);
    EXPECT_EQ(first.listed, (std::vector<std::string>{"a@x", "b@x"}));
    // Full-width blanks around a field drop away like ASCII ones.
    EXPECT_EQ(cases[1].send.from, "\x95\x5C");
    EXPECT_EQ(cases[1].line, 4);
    EXPECT_FALSE(cases[1].listedGiven);
}

TEST(PolicyFile, ShiftJisFileKeepsDoubleByteCharactersWhole)
{
    // ポ ends in 0x7C ("|") and 表 in 0x5C ("\"): neither splits a field nor
    // starts an escape. ";" is a plain character in the sender.
    const std::vector<PolicyCase> cases = parse("allowed | \x83\x7C;\x95\x5C | \x95\x5C@x; \\x81\\x40\n");
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].send.from, "\x83\x7C;\x95\x5C");
    EXPECT_EQ(cases[0].send.fields[0], "\x95\x5C@x\n\x81\x40");
}

TEST(PolicyFile, RefusedLinesAreNamed)
{
    const struct {
        const char* name;
        std::string bytes;
        int line;
    } cases[] = {
        {"verdict in capitals", "\nAllowed | | a@x\n", 2},
        {"lone Shift_JIS lead byte", "allowed | | a@x\nallowed | | \x95\n", 2},
        {"escape at the end of the line", "allowed | | a@x\\\n", 1},
        {"only a sender", "# c\n# c\nrefused | a@x\n", 3},
    };
    for (const auto& c : cases) {
        std::vector<PolicyCase> parsed;
        PolicyFileError error;
        EXPECT_FALSE(parsePolicyFile(c.bytes, parsed, error)) << c.name;
        EXPECT_EQ(error.line, c.line) << c.name << ": " << error.reason;
        EXPECT_FALSE(error.reason.empty()) << c.name;
    }
}

}  // namespace
