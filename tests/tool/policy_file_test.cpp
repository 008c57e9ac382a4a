// The policy test file parse: what a case's fields become, byte for byte, in
// either encoding, and where a line is refused.
#include <gtest/gtest.h>

#include "policy_file.h"
#include "utf16_text.h"

namespace {

std::vector<PolicyCase> parse(const std::string& bytes)
{
    std::vector<PolicyCase> cases;
    std::vector<PolicyFileError> errors;
    EXPECT_TRUE(parsePolicyFile(bytes, cases, errors));
    for (const PolicyFileError& error : errors) ADD_FAILURE() << "line " << error.line << ": " << error.reason;
    return cases;
}

// The errors of a file that must have some: their lines, and each reason.
std::vector<PolicyFileError> errorsOf(const std::string& bytes)
{
    std::vector<PolicyCase> cases;
    std::vector<PolicyFileError> errors;
    EXPECT_FALSE(parsePolicyFile(bytes, cases, errors));
    return errors;
}

// A file of one line, and a phrase of the reason it is refused for, or
// nullptr where it reads.
struct LineCase {
    const char* name;
    std::string line;
    const char* phrase;
};

// A file of the one line `line`: read when `phrase` is null, else refused at
// line 1 with a reason that holds `phrase`. The reason, if any.
std::string expectReadOrRefused(const char* name, const std::string& line, const char* phrase)
{
    std::vector<PolicyCase> parsed;
    std::vector<PolicySetLine> sets;
    std::vector<PolicyFileError> errors;
    const bool read = parsePolicyFile(line, parsed, errors, &sets);
    if (!phrase) {
        EXPECT_TRUE(read) << name << ": " << (errors.empty() ? "" : errors[0].reason);
        return errors.empty() ? "" : errors[0].reason;
    }
    if (errors.size() != 1u) {
        ADD_FAILURE() << name << ": got " << errors.size() << " refused lines, want 1";
        return "";
    }
    EXPECT_EQ(errors[0].line, 1) << name;
    EXPECT_NE(errors[0].reason.find(phrase), std::string::npos)
        << name << ": got \"" << errors[0].reason << "\", want it to hold \"" << phrase << "\"";
    return errors[0].reason;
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
    std::vector<PolicyFileError> errors;
    ASSERT_TRUE(parsePolicyFile("never | .* | @gmail\\.com$ ; a\\;b | | x\\|y\\\\\n"
                                "always | [^Boss\\|Chief$] | ^a@x$\n"
                                "allowed | | a@x\n"
                                "always | \xE5\xB1\xB1\xE7\x94\xB0\\s | \\x40\n",
                                cases, errors, &sets))
        << errors.front().line << ": " << errors.front().reason;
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
        const std::vector<PolicyFileError> errors = errorsOf(c.bytes);
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].line, c.line) << c.name << ": " << errors[0].reason;
        EXPECT_FALSE(errors[0].reason.empty()) << c.name;
    }
}

TEST(PolicyFile, EveryUnreadableLineIsNamedAndTheRestStillRead)
{
    std::vector<PolicyCase> cases;
    std::vector<PolicySetLine> sets;
    std::vector<PolicyFileError> errors;
    EXPECT_FALSE(parsePolicyFile("allowed | | a@x\n"
                                 "maybe | | a@x\n"
                                 "# a comment\n"
                                 "refused | a@x\n"
                                 "never | | b@x\n"
                                 "always | | (\n"
                                 "refused | | b@x\n",
                                 cases, errors, &sets));
    std::vector<int> lines;
    for (const PolicyFileError& error : errors) lines.push_back(error.line);
    EXPECT_EQ(lines, (std::vector<int>{2, 4, 6}));
    ASSERT_EQ(cases.size(), 2u);
    EXPECT_EQ(cases[1].line, 7);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].line, 5);
}

// Separators typed in Japanese input mode, and a mail client's comma between
// two addresses: the line is refused with the fix, while the same characters
// where they can be meant are read. Each line stands alone in its file.
TEST(PolicyFile, SeparatorMistakesAreNamedWithTheirFix)
{
    const std::string bar = "\xEF\xBD\x9C", semicolon = "\xEF\xBC\x9B";  // ｜ and ； in UTF-8
    const LineCase cases[] = {
        {"full-width bars between the columns", "allowed " + bar + " " + bar + " a@x\n",
         "has 1 fields; a case is VERDICT | SENDER | TO | CC | BCC | LISTED, the last three optional; it has a"
         " full-width \"\xEF\xBD\x9C\" (0x81 0x62) where the ASCII \"|\" separates columns"},
        {"one full-width bar in a line that reads", "allowed | | a@x " + bar + " b@x\n",
         "has a full-width \"\xEF\xBD\x9C\" (0x81 0x62) where the ASCII \"|\" separates columns, typed in Japanese"
         " input mode; type the ASCII \"|\" instead (write \\x81\\x62 if a text must hold the full-width one)"},
        {"full-width bar in Shift_JIS", "allowed \x81\x62 | a@x\n", "(0x81 0x62) where the ASCII \"|\""},
        {"full-width bar in a line over sets", "never | | a@x " + bar + " b@x\n", "separates columns"},
        {"the bar's bytes across two Shift_JIS characters", "allowed | | \x95\x81\x62@x\n", nullptr},
        {"the bar written as bytes", "allowed | | a\\x81\\x62@x\n", nullptr},
        {"full-width semicolon between entries", "allowed | | a@x" + semicolon + "b@x\n",
         "has a full-width \"\xEF\xBC\x9B\" (0x81 0x47) where the ASCII \";\" separates entries"},
        {"full-width semicolon in Shift_JIS", "allowed | | a@x\x81\x47" "b@x\n", "(0x81 0x47)"},
        {"full-width semicolon between patterns", "never | | a" + semicolon + "b\n", "separates entries"},
        {"full-width semicolon in the sender", "allowed | Ann" + semicolon + "B <a@x> | a@x\n", nullptr},
        {"the semicolon's bytes across two Shift_JIS characters", "allowed | | \x95\x81G@x\n", nullptr},
        {"a comma between two addresses", "allowed | | bob@example.com, ann@example.com\n",
         "the entry \"bob@example.com, ann@example.com\" reads as two addresses joined by \",\"; entries are"
         " separated by \";\" (write \\x2C if an entry must hold the comma)"},
        {"a comma between addresses in the listed entries", "refused | | a@x | | | a@x,b@x\n", "joined by \",\""},
        {"a comma between named addresses", "allowed | | Ann <a@x>, \"Bob\" <b@x>\n", "joined by \",\""},
        {"a comma inside a quoted display name", "allowed | | \"a@x, Ann\" <a@x>\n", nullptr},
        {"a comma in a display name without quotes", "allowed | | Yamada, Taro <t@x>\n", nullptr},
        {"a comma after the only address", "allowed | | a@x, \n", nullptr},
        {"a comma in the sender", "allowed | a@x, b@x | a@x\n", nullptr},
        {"the comma written as a byte", "allowed | | a@x\\x2Cb@x\n", nullptr},
        {"a comma in a pattern", "never | | ^a{1,2}@x$,b@x\n", nullptr},
    };
    for (const auto& c : cases) expectReadOrRefused(c.name, c.line, c.phrase);
}

// The first word decides how the rest of the line is read (a backslash is
// an escape in a send's line, the pattern's own over sets), so a first word
// written wrong is named before anything else: never as an unknown escape
// of the patterns behind it.
TEST(PolicyFile, TheFirstWordIsReadFirst)
{
    const LineCase cases[] = {
        {"in capitals", "Never | | @gmail\\.com$\n",
         "the first word must be \"allowed\", \"refused\", \"never\" or \"always\", not \"Never\"; did you mean \"never\"?"},
        {"a letter left out", "nevr | | @gmail\\.com$\n", "not \"nevr\"; did you mean \"never\"?"},
        {"two letters swapped", "alwyas | | ^a@x\\.example$\n", "did you mean \"always\"?"},
        {"a verdict in capitals", "Refused | | a@x\n", "did you mean \"refused\"?"},
        {"a comma after the word", "never , | @gmail\\.com$\n",
         "the first column \"never ,\" holds more than the word \"never\"; columns are separated by \"|\""},
        {"commas for the columns", "never , , @gmail\\.com$\n", "columns are separated by \"|\""},
        {"commas, and the word misspelt", "nevr, , @gmail\\.com$\n",
         "holds more than the word \"nevr\"; columns are separated by \"|\" (did you mean \"never\"?)"},
        {"a word far from every one", "maybe | | a@x\n", "the verdict must be \"allowed\" or \"refused\", not \"maybe\""},
        {"full-width blanks around the word", "\xE3\x80\x80never\xE3\x80\x80| | @gmail\\.com$\n", nullptr},
        {"the right word", "never | | @gmail\\.com$\n", nullptr},
    };
    for (const auto& c : cases) {
        const std::string reason = expectReadOrRefused(c.name, c.line, c.phrase);
        EXPECT_EQ(reason.find("escape"), std::string::npos) << c.name << ": got \"" << reason << "\"";
    }
}

// Columns that are there but hold what another column was meant to: a
// pattern's "|" written without its backslash, and a line without its sender.
TEST(PolicyFile, AColumnMovedIsNamed)
{
    const LineCase cases[] = {
        {"an alternation split into To and Cc", "never | | @gmail\\.com$|@yahoo\\.co\\.jp$\n",
         "the \"|\" in \"@gmail\\.com$|@yahoo\\.co\\.jp$\" has no blank on either side, yet it separates columns:"
         " \"@gmail\\.com$\" is read for TO and \"@yahoo\\.co\\.jp$\" for CC; write \"\\|\" for a pattern's own \"|\""},
        {"split into Cc and Bcc", "always | | | ^a@x$|^b@x$\n", "is read for CC and \"^b@x$\" for BCC"},
        {"the split that leaves a column too many", "never | | a|b | c | d\n", "\"a\" is read for TO"},
        {"the bar escaped", "never | | @gmail\\.com$\\|@yahoo\\.co\\.jp$\n", nullptr},
        {"blanks around the bars", "never | | @gmail\\.com$ | @yahoo\\.co\\.jp$\n", nullptr},
        {"a blank on one side", "never | | @gmail\\.com$ |@yahoo\\.co\\.jp$\n", nullptr},
        {"no blanks before the first field", "never|.*|@gmail\\.com$\n", nullptr},
        {"a send's entries, where no pattern is split", "allowed | | a@x|b@x\n", nullptr},
        {"the sender left out over sets", "never | @gmail\\.com$\n",
         "has 2 fields; a line over sets is never | SENDER | TO | CC | BCC, the last two optional; if"
         " \"@gmail\\.com$\" is meant for TO, the SENDER column before it is missing: write \"never | | @gmail\\.com$\""
         " for every sender"},
        {"the sender left out of a send", "refused | a@x\n",
         "has 2 fields; a case is VERDICT | SENDER | TO | CC | BCC | LISTED, the last three optional; if \"a@x\" is"
         " meant for TO, the SENDER column before it is missing: write \"refused | | a@x\" for an empty sender"},
    };
    for (const auto& c : cases) expectReadOrRefused(c.name, c.line, c.phrase);
}

TEST(PolicyFile, Utf16IsReadAsTheTextItHolds)
{
    // 山田 <t@x> to 表@x, as saved in UTF-8 and in each form of UTF-16.
    const std::u16string text = u"# \u30C6\u30B9\u30C8\r\nallowed | \u5C71\u7530 <t@x> | \u8868@x; a@x\r\n";
    const std::vector<PolicyCase> want = parse(
        "# \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88\r\nallowed | \xE5\xB1\xB1\xE7\x94\xB0 <t@x> | \xE8\xA1\xA8@x; a@x\r\n");
    ASSERT_EQ(want.size(), 1u);
    EXPECT_EQ(want[0].send.from, "\x8E\x52\x93\x63 <t@x>");
    EXPECT_EQ(want[0].send.fields[0], "\x95\x5C@x\na@x");
    for (const Utf16Form form : {Utf16Form::LittleWithMark, Utf16Form::BigWithMark, Utf16Form::LittleWithoutMark}) {
        const std::vector<PolicyCase> got = parse(utf16Bytes(text, form));
        ASSERT_EQ(got.size(), 1u) << static_cast<int>(form);
        EXPECT_EQ(got[0].line, 2) << static_cast<int>(form);
        EXPECT_EQ(got[0].send.from, want[0].send.from) << static_cast<int>(form);
        EXPECT_EQ(got[0].send.fields[0], want[0].send.fields[0]) << static_cast<int>(form);
    }
    // A surrogate without its pair spoils its own line only.
    const std::vector<PolicyFileError> errors =
        errorsOf(utf16Bytes(u"allowed | | a@x\nallowed | | \xD800@x\nallowed | | b@x\n", Utf16Form::LittleWithMark));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);
}

}  // namespace
