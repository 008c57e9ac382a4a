// Patterns that make a backtracking matcher explode, against long entries:
// every check must end with a verdict or with an error from the pattern
// library, which callers turn into a refusal. None may end allowed when the
// rules do not allow the entry.
#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "check_record.h"
#include "recipient_check.h"
#include "rejection_notice.h"
#include "test_support.h"

using namespace testing_support;

namespace {

enum class Outcome { ALLOWED, REFUSED, GAVE_UP };

const char* nameOf(Outcome o)
{
    return o == Outcome::ALLOWED ? "allowed" : o == Outcome::REFUSED ? "refused" : "gave up (refused by the caller)";
}

Outcome runCheck(const std::string& configText, const std::string& from, const std::string& to,
                 const std::string& cc = "", const std::string& bcc = "")
{
    AllowListConfig config;
    parseText(config, configText);
    try {
        return evaluate(config, from, to, cc, bcc).allowed ? Outcome::ALLOWED : Outcome::REFUSED;
    } catch (const std::exception&) {
        return Outcome::GAVE_UP;
    }
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

TEST(CatastrophicPatterns, NeverAllowWhatTheRulesRefuse)
{
    struct Case {
        const char* name;
        std::string config;
        std::string from;
        std::string to;
        std::string cc;
    } cases[] = {
        {"nested plus, anchored end", "TO=(a+)+$\n", "s", repeated('a', 1000) + "!", ""},
        {"nested plus on a To entry among good ones", "TO=^ok$\nTO=(a+)+$\n", "s", "ok\n" + repeated('a', 1000) + "!\nok", ""},
        {"repeated wildcard group", "TO=(.*a){20}$\n", "s", repeated('a', 1000) + "b", ""},
        {"repeated wildcard group, no a at all", "TO=(.*a){20}\n", "s", repeated('b', 2000), ""},
        {"alternation of equals", "ALL=(x|x|x)*y\n", "s", repeated('x', 1000), ""},
        {"two plus in a plus", "CC=(x+x+)+y\nTO=.*\n", "s", "a", repeated('x', 1000)},
        {"classic address pattern", "TO=^([a-z0-9]+)+@corp\\.jp$\n", "s", repeated('a', 1000) + "@evil.jp", ""},
        // The default pass gives up before the section could refuse or allow.
        {"bad default ALL, section allows nothing", "ALL=(x+x+)+y\n[.*]\nTO=^nobody$\n", "s", repeated('x', 1000), ""},
        // The sender pattern itself explodes; no section may be selected by a
        // search that did not finish.
        {"bad sender pattern", "[(a+)+$]\nTO=.*\n", repeated('a', 1000) + "!", "x", ""},
        {"bad sender pattern, wildcard rules", "[(.*a){20}$]\nALL=.*\n", repeated('a', 1000) + "b", "x", ""},
    };
    for (const Case& c : cases) {
        const Outcome got = runCheck(c.config, c.from, c.to, c.cc);
        EXPECT_NE(got, Outcome::ALLOWED) << c.name << ": got " << nameOf(got) << ", want a refusal";
    }
}

TEST(CatastrophicPatterns, AMatchFoundQuicklyStillAllows)
{
    // Dangerous patterns are not refused for being dangerous: where the
    // search finds the pattern, the entry is allowed as usual.
    struct Case {
        const char* name;
        std::string config;
        std::string to;
    } cases[] = {
        {"nested plus on a matching entry", "TO=(a+)+$\n", repeated('a', 1000)},
        {"repeated wildcard group that matches", "TO=(.*a){20}\n", repeated('a', 1000)},
    };
    for (const Case& c : cases) {
        const Outcome got = runCheck(c.config, "s", c.to);
        EXPECT_EQ(got, Outcome::ALLOWED) << c.name << ": got " << nameOf(got) << ", want allowed";
    }
}

TEST(CatastrophicPatterns, AGiveUpShowsTheGeneralTextAndLeavesNoTrace)
{
    NoticeCatcher catcher;
    {
        const ProcessWideRules rules("TO=^a$\n[.*]\nTO=(a+)+$\n");
        // The section would name the entry; the search that gave up makes
        // the names unsure, so the notice is the general one.
        EXPECT_FALSE(checkRecipients("s", repeated('a', 1000) + "!", "", ""));
        // The next check lists only its own refused entry.
        EXPECT_FALSE(checkRecipients("s", "zed", "", ""));
    }
    ASSERT_EQ(catcher.texts.size(), 2u);
    EXPECT_EQ(catcher.texts[0], NOTICE_GENERIC_TEXT);
    EXPECT_EQ(catcher.texts[1], buildNoticeText("zed\n")) << "got a name from the earlier check";
}

TEST(CatastrophicPatterns, TheDefaultRulesKeepAnEntryWhoseSearchGaveUp)
{
    // The first pattern gives up on the long entry, which counts as not
    // found; the second does not allow it either, so it stays for the
    // sections (none here), while the entry the second allows is gone.
    AllowListConfig config;
    parseText(config, "TO=(a+)+$\nTO=^ok$\n");
    const std::string longEntry = repeated('a', 1000) + "!";
    CheckRecord record;
    const CheckVerdict verdict = evaluate(config, "s", "ok\n" + longEntry + "\n", "", "", &record);
    EXPECT_FALSE(verdict.allowed);
    ASSERT_EQ(verdict.gaveUp.size(), 1u);
    EXPECT_EQ(verdict.gaveUp[0].text, longEntry);
    ASSERT_EQ(record.entries[0].size(), 2u);
    ASSERT_NE(record.entries[0][0].rule, nullptr);
    EXPECT_EQ(record.entries[0][0].rule->line, 2u);
    EXPECT_EQ(record.entries[0][1].entry, longEntry);
    EXPECT_EQ(record.entries[0][1].rule, nullptr);
}

}  // namespace
