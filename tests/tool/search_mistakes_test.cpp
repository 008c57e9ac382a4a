// The lint's findings for rules that refuse the mail they were written for:
// patterns that can never match an address entry (with the cause named),
// and patterns whose search the library gives up on (with an entry it gives
// up on). Tight patterns of the guides get neither.
#include <gtest/gtest.h>

#include "lint_words.h"
#include "never_matches.h"
#include "search_blowup.h"

namespace {

TEST(NeverMatches, NamesTheCause)
{
    struct Case {
        const char* name;
        std::string pattern;
        const char* cause;  // part of the message; nullptr: no finding
    };
    const Case cases[] = {
        {"comment after the rule", "^archive@example\\.com$  # \x95\xdb\x8a\xc7", "a comment after a rule is part of the pattern"},
        {"text after the end anchor", "^bob@example\\.com$x", "after the end anchor \"$\""},
        {"text after \\z", "^bob@example\\.com\\zx", "after the end anchor \"\\z\""},
        {"full-width at sign", "^[^@\\s]+\x81\x97" "example\\.com$", "full-width \"\x81\x97\" (0x81 0x97)"},
        {"full-width dollar", "^bob@example\\.com\x81\x90", "full-width \"\x81\x90\" (0x81 0x90)"},
        {"full-width space after the anchor", "^bob@example\\.com$\x81\x40", "full-width space (0x81 0x40)"},
        {"no cause the lint can name", "^bob@(?!)example\\.com$", "--explain"},
        {"an entry that ends twice", "^bob$@x", "after the end anchor"},
        {"two patterns joined by a semicolon", "^[^@\\s]+@a\\.co\\.jp$;^[^@\\s]+@b\\.jp$",
         "it is 2 patterns joined by \";\" (\"^[^@\\s]+@a\\.co\\.jp$\", \"^[^@\\s]+@b\\.jp$\"), which the plug-in reads as"
         " one pattern; write each on a rule line of its own, or join them with \"|\" into one"},
        {"joined without anchors at the ends", "^bob@a\\.jp;^ann@b\\.jp", "2 patterns joined by \";\""},
        {"a semicolon escaped is the pattern's own", "^bob@a\\.jp$\\;^ann@b\\.jp$", "after the end anchor"},
        {"a part that matches nothing is no list", "^bob@a\\.jp$;x$y", "after the end anchor"},
        {"a tight pattern", "^[^@\\s]+@example\\.com$", nullptr},
        {"a display-name form", "^[^<>]*<[^@\\s<>]+@example\\.com>$", nullptr},
        {"a pattern for entries without an at sign", "^a$", nullptr},
        {"a look-ahead the analysis does not follow", "^a@b$(?=x)", nullptr},
        {"full-width space in a display name is fine", "^\x8e\x52\x81\x40\x91\xbe <taro@example\\.com>$", nullptr},
    };
    for (const Case& c : cases) {
        const std::optional<NeverMatch> found = neverMatches(AnalysedPattern(c.pattern));
        if (!c.cause) {
            EXPECT_FALSE(found) << c.name << ": got \"" << findingWords(*found, OutputEncoding::Cp932) << "\"";
            continue;
        }
        ASSERT_TRUE(found) << c.name << ": no finding";
        const std::optional<std::string> got = findingWords(*found, OutputEncoding::Cp932);
        EXPECT_NE(got->find(c.cause), std::string::npos) << c.name << ": got \"" << *got << "\", want \"" << c.cause << "\"";
        EXPECT_NE(got->find("allows nothing"), std::string::npos) << c.name;
    }
}

// The shapes that make a backtracking search run away, each with an entry
// the engine really gives up on; and tight patterns that get none.
std::optional<std::string> givesUpEntry(const std::string& source, const Pattern& compiled)
{
    const std::optional<GivesUpText> found = findGivesUpText(AnalysedPattern(source, compiled));
    if (!found) return std::nullopt;
    return found->text;
}

TEST(GivesUp, FindsAnEntryTheEngineGivesUpOn)
{
    for (const char* source : {"^([a-z0-9]+[._-]?)+@example\\.com$", "(x+x+)+y", "^(\\w+\\s?)*$", "^(a|a)*b",
                               "^(?:[^@]+)*@x$", "^a*a*a*a*a*a*b"}) {
        const auto compiled = compilePattern(source);
        const std::optional<std::string> entry = givesUpEntry(source, *compiled);
        ASSERT_TRUE(entry) << source << ": no entry found";
        EXPECT_LE(entry->size(), 254u) << source;
        EXPECT_TRUE(searchPattern(*compiled, *entry).gaveUp())
            << source << ": the engine does not give up on " << *entry;
        const std::optional<GivesUpFinding> finding = givesUpFinding(AnalysedPattern(source, *compiled), true);
        ASSERT_TRUE(finding);
        EXPECT_EQ(finding->found.text, *entry);
        const std::string message = findingWords(*finding, OutputEncoding::Utf8);
        EXPECT_NE(message.find(*entry), std::string::npos) << message;
    }
    // Two repeats one after another are quadratic at most: the library finishes.
    const auto two = compilePattern("^a*a*b");
    EXPECT_FALSE(givesUpEntry("^a*a*b", *two));
}

TEST(GivesUp, LeavesPatternsTheEngineFinishesAlone)
{
    for (const char* source : {"^[^@\\s]+@example\\.com$", "^(bob|alice)@example\\.com$",
                               "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "^[a-z0-9._-]+@example\\.com$",
                               "(?i)^[^@\\s]+@EXAMPLE\\.COM$", "^(a|b)*c", "^[^<>]*<[^@\\s<>]+@example\\.com>$"}) {
        const auto compiled = compilePattern(source);
        const std::optional<std::string> entry = givesUpEntry(source, *compiled);
        EXPECT_FALSE(entry) << source << ": got \"" << *entry << "\"";
    }
}

}  // namespace
