// The everyday mistakes the lint names by kind: a file saved as UTF-8,
// full-width keys, signs and brackets, a file without rules, and lines that
// look like headers and are not; each with the line it is on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint.h"
#include "lint_words.h"

namespace {

// One expected finding: its line, its kind by printed name, and a phrase that must occur somewhere
// in its UTF-8 message.
struct Want {
    unsigned line;
    std::string kind;
    std::string phrase;  // a part of the text
};

// Renders every finding as "  LINE: message [kind]". It is appended to each failure, so a mismatch
// shows the whole result at once.
std::string shown(const std::vector<LintFinding>& got)
{
    std::string text;
    for (const LintFinding& f : got) {
        text += "\n  " + std::to_string(f.line) + ": " + lintMessage(f, OutputEncoding::Utf8) + " [" +
                lintKindName(f.kind) + "]";
    }
    return text;
}

// A named configuration text and the complete, ordered list of findings it must produce; an empty
// list means the file must lint clean.
struct Case {
    const char* name;
    std::string config;
    std::vector<Want> want;  // every finding, in order
};

// Lints the case's text on its own and compares index by index, so both the number and the order
// of findings matter. An empty phrase matches any message, because std::string::find of an empty
// string returns 0.
void expectFindings(const Case& c)
{
    const std::vector<LintFinding> got = lintConfig(c.config);
    // The count is asserted first, so the loop below never reads past the end of want.
    ASSERT_EQ(got.size(), c.want.size()) << c.name << ": got" << shown(got);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, c.want[i].line) << c.name << shown(got);
        EXPECT_EQ(lintKindName(got[i].kind), c.want[i].kind) << c.name << shown(got);
        const std::string text = lintMessage(got[i], OutputEncoding::Utf8);
        EXPECT_NE(text.find(c.want[i].phrase), std::string::npos)
            << c.name << ": got " << text << "\nwant it to hold " << c.want[i].phrase;
    }
}

const std::string RULE = "TO=^[a-z]+@example\\.com$\n";

TEST(LintMistakes, FullWidthWhereAsciiWasMeant)
{
    const Case cases[] = {
        {"full-width key", RULE + "\x82\x73\x82\x6E=^a@example\\.com$\n",
         {{2, "full-width", "where \"TO=\" was meant"}}},
        {"full-width lower-case key", RULE + "\x82\x83\x82\x83=^a@example\\.com$\n",
         {{2, "full-width", "where \"cc=\" was meant"}}},
        {"full-width equals sign", RULE + "CC\x81\x81^a@example\\.com$\n", {{2, "full-width", "where \"CC=\" was meant"}}},
        {"full-width sign before an ASCII one in the pattern", RULE + "BCC\x81\x81^a=b@example\\.com$\n",
         {{2, "full-width", "where \"BCC=\" was meant"}}},
        {"full-width blank after the key", RULE + "ALL\x81\x40=^a@example\\.com$\n",
         {{2, "full-width", "where \"ALL=\" was meant"}}},
        {"full-width brackets", RULE + "\x81\x6D^a@example\\.com$\x81\x6E\n" + RULE,
         {{2, "full-width", "the rules under it join the default rules"}}},
        {"one full-width bracket", RULE + "[^a@example\\.com$\x81\x6E\n" + RULE,
         {{2, "full-width", "half-width \"[\" and \"]\""}}},
        {"full-width blank before a header", RULE + "\x81\x40[^a@example\\.com$]\n" + RULE,
         {{2, "full-width", "no header"}}},
        {"full-width comment mark", RULE + "\x81\x94 TO=^a@example\\.com$\n", {{2, "full-width", "full-width \"#\""}}},
        // Not full-width mistakes: an unknown key stays one, and a full-width
        // character inside a pattern is the pattern's own business here.
        {"unknown key written in full-width", RULE + "\x82\x65\x82\x71\x82\x6E\x82\x6C=^a$\n",
         {{2, "skipped-line", "unknown key"}}},
        {"full-width text in a kept pattern", RULE + "TO=^\x8E\x52\x93\x63@example\\.com$\n", {}},
    };
    for (const Case& c : cases) expectFindings(c);
}

TEST(LintMistakes, LinesThatAreNoHeaderSayWhereTheirRulesGo)
{
    const std::string section = "[^boss@example\\.com$]\n" + RULE;
    const Case cases[] = {
        {"indented, under the default rules", RULE + " [^a@example\\.com$]\n" + RULE,
         {{2, "not-a-header", "blanks stand before \"[\"; the plug-in reads it as a rule line and skips it; the rules"
                              " under it join the default rules above it, which apply to every sender; remove them"}}},
        {"indented, under a section", RULE + section + "\t[^a@example\\.com$]\n" + RULE,
         {{4, "not-a-header", "join the section \"^boss@example\\.com$\" of line 2"}}},
        // The section of line 2 has no rule but the one after the line that is no header.
        {"the rules give a section its only rule", RULE + "[^boss@example\\.com$]\n[^a$] \n" + RULE,
         {{3, "not-a-header", "join the section \"^boss@example\\.com$\" of line 2; remove it"}}},
        {"under a section whose name does not compile", RULE + "[^(a$]\n" + RULE + "[^b$] \n" + RULE,
         {{2, "skipped-line", "does not compile"},
          {4, "not-a-header", "of line 2, which is dropped with them since its name does not compile"}}},
        {"a blank after the bracket", RULE + "[^a@example\\.com$] \n" + RULE, {{2, "not-a-header", "a blank stands after"}}},
        {"a carriage return after the bracket", RULE + "[^a@example\\.com$]\r\r\n" + RULE,
         {{2, "not-a-header", "save the file with CR LF or LF line ends"}}},
        {"a comment after the bracket", RULE + "[^a@example\\.com$] # Ann\n" + RULE,
         {{2, "not-a-header", "a comment after a header belongs on a line of its own"}}},
        {"no name", RULE + "[]\n" + RULE, {{2, "not-a-header", "has no name"}}},
        {"no name and a blank", RULE + "[] \n" + RULE, {{2, "not-a-header", "has no name"}}},
        {"an indented comment is no header", RULE + "  # note\n", {{2, "skipped-line", "a comment must start"}}},
    };
    for (const Case& c : cases) expectFindings(c);
}

TEST(LintMistakes, NoRulesAtAll)
{
    const Case cases[] = {
        {"empty file", "", {{1, "no-rules", "refuses every send"}}},
        {"comments and blank lines", "# a\n\n# TO=^a$\n", {{1, "no-rules", "refuses every send"}}},
        {"only skipped lines", "# a\nTOO=^a$\n", {{1, "no-rules", ""}, {2, "skipped-line", "unknown key"}}},
        {"only a section without rules", "# a\n[^a$]\n", {{1, "no-rules", ""}, {2, "skipped-line", "no rule that counts"}}},
        {"rules only after a Ctrl-Z", "# a\n\x1a" "TO=^a$\n", {{1, "no-rules", ""}, {2, "ctrl-z", "nothing after it"}}},
        {"one section is enough", "[^a@x\\.example$]\n" + RULE, {}},
        {"one default rule is enough", RULE, {}},
    };
    // A single section with a rule, or a single default rule, is enough to make the file clean.
    for (const Case& c : cases) expectFindings(c);
}

TEST(LintMistakes, Utf8FileIsSaidOnceWithTheLinesThatWillNotMatch)
{
    const std::string yamada = "\xE5\xB1\xB1\xE7\x94\xB0";  // 山田 in UTF-8
    const Case cases[] = {
        {"section name and comment", "# " + yamada + "\n" + RULE + "[^" + yamada + " <t@x\\.example>$]\n" + RULE,
         {{3, "utf8-file", "the non-ASCII text on line 3 "}}},
        {"several lines", RULE + "[^" + yamada + " <t@x\\.example>$]\n" + RULE + "[^" + yamada + "2 <t@x\\.example>$]\n" + RULE,
         {{2, "utf8-file", "on lines 2 and 4 "}}},
        {"only comments in UTF-8: nothing is lost", "# " + yamada + "\n" + RULE, {}},
        {"a byte-order mark, ASCII after it", "\xEF\xBB\xBF# x\n" + RULE, {{1, "utf8-file", "byte-order mark"}}},
        {"a byte-order mark on a header", "\xEF\xBB\xBF[^a$]\n" + RULE + "[^" + yamada + " <t@x\\.example>$]\n" + RULE,
         {{1, "utf8-file", "on line 3 "}}},
        {"Shift_JIS file", "[^\x8E\x52\x93\x63 <t@x\\.example>$]\n" + RULE, {}},
    };
    for (const Case& c : cases) expectFindings(c);
}

// An acceptance comment covers only findings of the kinds it names, and only on the line right
// below it; a blank line in between breaks the link. A named kind that covers nothing becomes
// unused-accept at the acceptance's own line. Kinds may be separated by commas or blanks, and a CR
// LF line end is allowed. "accepted" is not the keyword, text after a Ctrl-Z is never read, and
// unused-accept and ctrl-z can never be accepted.
TEST(LintMistakes, AcceptedFindingsAreLeftOutAndStaleAcceptancesReported)
{
    const std::string dot = "TO=^\\w+@example\\.com$\n";  // \w takes Japanese bytes: [pattern-hint]
    const std::string unknown = "FROM=^a$\n";        // [skipped-line]
    const Case cases[] = {
        {"accepted on the line above", RULE + "# quorvex-check: accept pattern-hint\n" + dot, {}},
        {"only the named kind", RULE + "# quorvex-check: accept skipped-line\n" + dot,
         {{2, "unused-accept", "\"accept skipped-line\" accepts nothing: line 3"}, {3, "pattern-hint", "Japanese"}}},
        {"several kinds, with commas and blanks", RULE + "#quorvex-check:  accept skipped-line ,pattern-hint\r\n" + dot,
         {{2, "unused-accept", "\"accept skipped-line\""}}},
        {"every finding of the kind on the line",
         RULE + "# quorvex-check: accept pattern-hint\nTO=^\\w+[[:alpha:]]@example\\.com$\n", {}},
        {"a blank line between", RULE + "# quorvex-check: accept pattern-hint\n\n" + dot,
         {{2, "unused-accept", "line 3 has no finding [pattern-hint]"}, {4, "pattern-hint", "Japanese"}}},
        // A department's section: any mailbox at its domain is meant.
        {"a section header accepted", RULE + "# quorvex-check: accept pattern-hint other-sender\n[^\\w+@x\\.example$]\n" + RULE,
         {}},
        {"no kind named", RULE + "# quorvex-check: accept\n" + unknown,
         {{2, "unused-accept", "names no finding"}, {3, "skipped-line", "unknown key"}}},
        {"a plain comment that mentions the tool", RULE + "# quorvex-check: accepted pattern-hint\n" + dot,
         {{3, "pattern-hint", "Japanese"}}},
        {"an acceptance after a Ctrl-Z is not read", RULE + "\x1a# quorvex-check: accept x\n",
         {{2, "ctrl-z", "nothing after it"}}},
        {"the acceptance is not itself acceptable",
         RULE + "# quorvex-check: accept unused-accept\n# quorvex-check: accept ctrl-z\n" + RULE,
         {{2, "unused-accept", "\"accept unused-accept\""}, {3, "unused-accept", "\"accept ctrl-z\""}}},
    };
    for (const Case& c : cases) expectFindings(c);
}

// A name that is no kind becomes unknown-kind, with a guess when it is close to a real name, even
// in capitals, and no guess for a name like "boss". The correct names on the same line still
// accept. Kinds that may never be accepted, such as analysis-fault, utf8-file and unknown-kind,
// become unused-accept, so the findings they name stay reported.
TEST(LintMistakes, AcceptancesThatAcceptNothingSayWhy)
{
    const std::string any = "ALL=.*\n";  // [any-domain]
    const Case cases[] = {
        {"a misspelt kind names the kind meant", RULE + "# quorvex-check: accept any-domian\n" + any,
         {{2, "unknown-kind", "\"accept any-domian\" names no kind of finding, so it accepts nothing; did you mean"
                              " \"any-domain\"?"},
          {3, "any-domain", "names no domain"}}},
        {"a kind in capitals is no kind", RULE + "# quorvex-check: accept ANY-DOMAIN\n" + any,
         {{2, "unknown-kind", "did you mean \"any-domain\"?"}, {3, "any-domain", "names no domain"}}},
        {"a name near no kind gets no guess", RULE + "# quorvex-check: accept boss\n" + any,
         {{2, "unknown-kind", "accepts nothing; see the kinds in quorvex-check --help"},
          {3, "any-domain", "names no domain"}}},
        {"the right names still accept beside a wrong one", RULE + "# quorvex-check: accept any-domian,any-domain\n" + any,
         {{2, "unknown-kind", "\"accept any-domian\""}}},
        // A tool fault is reported whatever the file says.
        {"a kind that is never accepted", RULE + "# quorvex-check: accept analysis-fault\n" + any,
         {{2, "unused-accept", "\"accept analysis-fault\" accepts nothing: a finding [analysis-fault] is never"
                               " accepted"},
          {3, "any-domain", "names no domain"}}},
        {"a file saved as UTF-8 is not accepted at its line",
         RULE + "# quorvex-check: accept utf8-file\n[^\xE5\xB1\xB1\xE7\x94\xB0 <t@x\\.example>$]\n" + RULE,
         {{2, "unused-accept", "[utf8-file] is never accepted"}, {3, "utf8-file", "on line 3 "}}},
        {"an acceptance does not accept what is said of another",
         RULE + "# quorvex-check: accept unknown-kind\n# quorvex-check: accept any-domian\n" + any,
         {{2, "unused-accept", "[unknown-kind] is never accepted"}, {3, "unknown-kind", "did you mean"},
          {4, "any-domain", "names no domain"}}},
    };
    for (const Case& c : cases) expectFindings(c);
}

TEST(LintMistakes, CommentsThatLookLikeAcceptancesAreNamed)
{
    const std::string any = "ALL=.*\n";  // [any-domain], left as it is below each look-alike
    const struct {
        const char* name;
        std::string comment;
        std::string phrase;  // the slip and how to write it
    } lookAlikes[] = {
        {"no colon", "# quorvex-check accept any-domain",
         "this comment looks like an acceptance but is not read as one: \"quorvex-check\" is not followed by \":\";"
         " write it \"# quorvex-check: accept any-domain\""},
        {"a full-width colon", "# quorvex-check\x81\x46" "accept any-domain", "is a full-width \"\xEF\xBC\x9A\""},
        {"a full-width colon saved as UTF-8", "# quorvex-check\xEF\xBC\x9A accept any-domain",
         "is a full-width \"\xEF\xBC\x9A\""},
        {"a blank before the colon", "# quorvex-check : accept any-domain", "a blank stands before the \":\""},
        {"the mark in capitals", "# Quorvex-Check: accept any-domain",
         "\"Quorvex-Check\" is written where \"quorvex-check\" was meant"},
        {"the mark misspelt", "#quorvex_chek: accept any-domain", "\"quorvex_chek\" is written where"},
        {"the word misspelt", "# quorvex-check: acept any-domain",
         "\"acept\" is written where \"accept\" was meant; write it \"# quorvex-check: accept any-domain\""},
        {"the word's letters swapped", "# quorvex-check: accpet any-domain", "\"accpet\" is written where"},
        {"the word in capitals", "# quorvex-check: Accept any-domain", "\"Accept\" is written where"},
        {"a colon after the word", "# quorvex-check: accept: any-domain other-domain",
         "no blank follows \"accept\"; write it \"# quorvex-check: accept any-domain other-domain\""},
        {"nothing to accept", "# quorvex-check accept", "write it \"# quorvex-check: accept KIND\""},
    };
    for (const auto& l : lookAlikes) {
        expectFindings({l.name, RULE + l.comment + "\n" + any,
                        {{2, "not-an-accept", l.phrase},
                         {3, "any-domain", "names no domain"}}});
    }
    // Comments about the tool, or too far from an acceptance to be one.
    const char* const plain[] = {
        "# quorvex-check: accepts what the boss may do",
        "# Quorvex-check accepted this",
        "# run quorvex-check --lint after every edit",
        "# quorvex-check: except the boss",
        "# quorvex-check",
        "# quorvex-check: see the guide",
    };
    // The comment text itself serves as the case name, so a failure shows which plain comment was
    // misread.
    for (const char* comment : plain) {
        expectFindings({comment, RULE + comment + "\n" + any, {{3, "any-domain", "names no domain"}}});
    }
}

}  // namespace
