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

TEST(PolicyFile, EveryLineEndStartsANewCase)
{
    // A lone CR is where old Mac editors and some tools end lines; taken as
    // text it would glue the second case into the first one's fields.
    const struct {
        const char* name;
        std::string bytes;
        std::vector<int> lines;  // the line of each case, in order
    } cases[] = {
        {"CR only", "allowed | | a@x\rrefused | | b@x\r", {1, 2}},
        {"CR only, no end after the last case", "allowed | | a@x\rrefused | | b@x", {1, 2}},
        {"CR LF is one end", "allowed | | a@x\r\nrefused | | b@x\r\n", {1, 2}},
        {"CR then CR LF leaves an empty line", "allowed | | a@x\r\r\nrefused | | b@x", {1, 3}},
        {"LF then CR: two ends", "allowed | | a@x\n\rrefused | | b@x", {1, 3}},
        {"a comment ended by CR does not swallow the next case", "# c\rallowed | | a@x\n", {2}},
        {"byte-order mark, then CR ends", "\xEF\xBB\xBF# c\r\rallowed | | a@x", {3}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const PolicyCase& parsed : parse(c.bytes)) {
            got.push_back(parsed.line);
            EXPECT_EQ(parsed.send.fields[0].find_first_of("\r\n|"), std::string::npos)
                << c.name << ": the To text of line " << parsed.line << " holds a line end or a field";
        }
        EXPECT_EQ(got, c.lines) << c.name;
    }
}

TEST(PolicyFile, LinesOverSetsKeepThePatternsAsWritten)
{
    std::vector<PolicyCase> cases;
    std::vector<PolicySetLine> sets;
    PolicyFileError error;
    ASSERT_TRUE(parsePolicyFile("never | .* | @gmail\\.com$ ; a\\;b | | x\\|y\\\\\n"
                                "always | [^Boss\\|Chief$] | ^a@x$\n"
                                "allowed | | a@x\n"
                                "always | \xE5\xB1\xB1\xE7\x94\xB0\\s | \\x40\n",
                                cases, error, &sets))
        << error.line << ": " << error.reason;
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].line, 3);
    ASSERT_EQ(sets.size(), 3u);
    EXPECT_TRUE(sets[0].never);
    EXPECT_EQ(sets[0].line, 1);
    EXPECT_EQ(sets[0].sender, ".*");
    EXPECT_FALSE(sets[0].senderIsSection);
    // A backslash stays the pattern's; before | and ; it makes them the pattern's.
    EXPECT_EQ(sets[0].patterns[0], (std::vector<std::string>{"@gmail\\.com$", "a;b"}));
    EXPECT_TRUE(sets[0].patterns[1].empty());
    EXPECT_EQ(sets[0].patterns[2], (std::vector<std::string>{"x|y\\\\"}));
    EXPECT_FALSE(sets[1].never);
    EXPECT_TRUE(sets[1].senderIsSection);
    EXPECT_EQ(sets[1].sender, "^Boss|Chief$");
    // UTF-8 turns into the Shift_JIS bytes the plug-in sees; \x is the engine's escape.
    EXPECT_EQ(sets[2].sender, "\x8E\x52\x93\x63\\s");
    EXPECT_EQ(sets[2].patterns[0], (std::vector<std::string>{"\\x40"}));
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
        {"only a sender, after CR ends", "# c\r# c\rrefused | a@x\r", 3},
        {"vertical tab between two cases", "allowed | | a@x\x0Brefused | | b@x\n", 1},
        {"form feed in an entry", "allowed | | a@x\nallowed | | a\f@x\n", 2},
        {"NUL byte in the sender", std::string("allowed | a\0b | a@x\n", 17), 1},
        {"DEL byte in a Shift_JIS line", "allowed | | \x95\x5C\x7F@x\n", 1},
        {"a line over sets without an entry pattern", "allowed | | a@x\nnever | a | | |\n", 2},
        {"a line over sets whose pattern does not compile", "never | | a(\n", 1},
        {"a line over sets whose sender does not compile", "always | [(] | a\n", 1},
        {"a line over sets with a notice column", "never | | a | | | a@x\n", 1},
        {"a pattern's | left unescaped makes a field too many", "never | | a|b | c | d | e\n", 1},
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
