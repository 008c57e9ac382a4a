// Searches the pattern library gives up on: the ambiguous loops found in the
// pattern's automaton, and the texts built from them, each held against the
// engine (it must give up on every text reported, and tight patterns must
// get no text at all).
#include <gtest/gtest.h>

#include "ambiguity.h"
#include "analysed_pattern.h"
#include "pattern.h"
#include "count_text.h"
#include "lint_finding.h"
#include "lint_words.h"
#include "search_blowup.h"

namespace {

// Each case goes through the automaton analysis alone, without compiling the pattern. Only the
// first ambiguous loop is checked, for its growth degree and its pump, the text that goes round
// the loop. Where any is false, the degree and pump of the case are never read.
TEST(AmbiguousLoops, DegreeAndPump)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool any;
        AmbiguousLoop::Degree degree;
        const char* pump;
    };
    using D = AmbiguousLoop::Degree;
    // Nesting decides the degree: "^(a+)+$" has a loop inside a loop and is Exponential, while
    // "^a*a*$" only hands each 'a' to one of two repeats in a row and is Polynomial. The
    // overlapping alternatives' pump "aba" reads as "ab" then "a", or as "a", "b", "a".
    const Case cases[] = {
        {"repeat in a repeat", "^(a+)+$", true, D::Exponential, "a"},
        {"the partner's pattern", "^([a-z0-9]+[._-]?)+@example\\.com$", true, D::Exponential, "a"},
        {"same alternative twice", "^(a|a)*$", true, D::Exponential, "aa"},
        {"overlapping alternatives", "^(ab|a|b)*$", true, D::Exponential, "aba"},
        {"two repeats of one class in a row", "^a*a*$", true, D::Polynomial, "a"},
        {"repeats that share only some bytes", "^[a-z]+[0-9a-c]+@x$", true, D::Polynomial, "a"},
        {"the empty loop of a nullable body", "^(a*)*$", true, D::Exponential, "a"},
        {"bounded repeat in a bounded repeat", "^(a{1,20}){1,10}$", true, D::Bounded, "a"},
        {"one class repeated", "^[^@\\s]+@example\\.com$", false, D::Exponential, ""},
        {"named mailboxes", "^(bob|alice)@example\\.com$", false, D::Exponential, ""},
        {"sub-domains", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", false, D::Exponential, ""},
        {"alternatives that part at once", "^(a|b)*$", false, D::Exponential, ""},
        {"repeats kept apart by a separator", "^[a-z]+\\.[a-z]+$", false, D::Exponential, ""},
        {"bounded repeat", "^a{2,5}$", false, D::Exponential, ""},
        {"two long bounded repeats: few paths", "^[a-z]{1,200}[a-z]{1,200}@x$", false, D::Exponential, ""},
    };
    for (const Case& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        // ASSERT ends the whole test at the first pattern that does not parse, so the cases after
        // it are not run.
        ASSERT_TRUE(analysed.tree().parsed) << c.name;
        const std::vector<AmbiguousLoop>& loops = analysed.ambiguousLoops();
        if (!c.any) {
            // The message, and with it loops.front(), is evaluated only when the expectation
            // fails, which is when loops holds at least one loop.
            EXPECT_TRUE(loops.empty()) << c.name << ": got a loop with pump \"" << loops.front().pump << "\", want none";
            continue;
        }
        // ASSERT returns before the front() reads below when no loop was found.
        ASSERT_FALSE(loops.empty()) << c.name << ": got no loop, want one with pump \"" << c.pump << "\"";
        EXPECT_EQ(loops.front().degree, c.degree) << c.name;
        EXPECT_EQ(loops.front().pump, c.pump) << c.name;
        // Every stopper is a byte the pattern takes nowhere after the pump.
        EXPECT_FALSE(loops.front().stoppers.empty()) << c.name;
    }
}

// The witness reaches the loop: the whole text before it, to the first
// byte the loop itself takes, and not one byte less.
TEST(AmbiguousLoops, PrefixReachesTheLoop)
{
    // Each prefix is the pattern's literal start plus the first byte the loop takes.
    // "^taro(\\w+\\s?)+$" gives "taro" and one word byte, "taroa"; the unanchored "(a+)+$" gives
    // just "a".
    const struct {
        const char* pattern;
        const char* prefix;
    } cases[] = {
        {"^taro(\\w+\\s?)+$", "taroa"},
        {"^ab(c+)+$", "abc"},
        {"^x[a-z]*[a-z]*@x$", "xa"},
        {"(a+)+$", "a"},
    };
    for (const auto& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        const std::vector<AmbiguousLoop>& loops = analysed.ambiguousLoops();
        ASSERT_FALSE(loops.empty()) << c.pattern;
        EXPECT_EQ(loops.front().prefix, c.prefix) << c.pattern;
    }
}

// Each pattern is compiled and then analysed together with its compiled form. The text found must
// fit GIVES_UP_MAX_TEXT, be built from prefix, pump repeated count times and suffix, and make the
// engine give up. The finding built from the same analysis must carry the same text, and its
// rewrite hint must hold the case's phrase.
TEST(GivesUpText, ConfirmedOnTheEngine)
{
    struct Case {
        const char* name;
        const char* pattern;
        const char* hint;  // a phrase the rewrite hint must hold
    };
    const Case cases[] = {
        {"the partner's pattern", "^([a-z0-9]+[._-]?)+@example\\.com$", "such as \"[a-z0-9._-]+\""},
        {"repeat in a repeat", "^(a+)+$", "holds a repeat of its own"},
        {"unanchored nested repeats", "(x+x+)+y", "holds a repeat of its own"},
        {"overlapping alternatives", "^(\\w|\\d)+@example\\.com$", "the alternatives \"\\w|\\d\""},
        {"three repeats in a row", "^[a-z]*[a-z]*[a-z]*@x$", "can both take the same text"},
        {"repeats of a named class", "^[[:alpha:]]*[[:alpha:]]*[[:alpha:]]*@x$",
         "the repeats \"[[:alpha:]]*\" and \"[[:alpha:]]*\""},
        {"a section name", "^(\\w+\\s?)+<boss@example\\.com>$", "holds a repeat of its own"},
        {"a loop after a literal", "^taro(\\w+\\s?)+@example\\.com$", "holds a repeat of its own"},
        // Constructs the automaton reads wider: a look-ahead as nothing, a
        // back-reference as any text; the engine still decides.
        {"a look-ahead inside", "^((?=\\w)\\w+\\.?)+@example\\.com$", "holds a repeat of its own"},
        {"a back-reference after", "^(a+)+\\1$", "holds a repeat of its own"},
        {"case-insensitive", "(?i)^([a-z]+-?)+@example\\.com$", "holds a repeat of its own"},
        {"bounded repeats, nested", "^(\\w{1,20}\\.?){1,10}@example\\.com$", "holds a repeat of its own"},
        {"bounded repeats of a wide class", "^([\\w.]{1,64}\\.?){1,8}@example\\.com$", "holds a repeat of its own"},
    };
    for (const Case& c : cases) {
        const auto compiled = compilePattern(c.pattern);
        const AnalysedPattern analysed(c.pattern, *compiled);
        const std::optional<GivesUpText> found = findGivesUpText(analysed);
        ASSERT_TRUE(found) << c.name << ": got no text, want one the engine gives up on";
        EXPECT_LE(found->text.size(), GIVES_UP_MAX_TEXT) << c.name;
        // Worked: with prefix "a", pump "a", count 3 and suffix "!", the text must be exactly
        // "aaaa!".
        EXPECT_EQ(found->text, found->prefix + repeatedText(found->pump, found->count) + found->suffix) << c.name;
        EXPECT_TRUE(searchPattern(*compiled, found->text).gaveUp())
            << c.name << ": the engine completes \"" << found->text << "\"";
        // The shortest count is reported: one pump fewer is searched to the end.
        if (found->count > 1) {
            // One pump fewer must be searched to its end, which shows that count is the smallest
            // that makes the engine give up. With count 1 there is nothing shorter to try.
            const std::string shorter = found->prefix + repeatedText(found->pump, found->count - 1) + found->suffix;
            EXPECT_FALSE(searchPattern(*compiled, shorter).gaveUp()) << c.name << ": got count " << found->count;
        }
        // true asks for the address-entry wording. LongFinding passes false for a section name,
        // whose wording speaks of a sender text instead.
        const std::optional<GivesUpFinding> finding = givesUpFinding(analysed, true);
        ASSERT_TRUE(finding) << c.name;
        EXPECT_EQ(finding->found.text, found->text) << c.name;
        // Only a phrase of the advice is required, and it may stand anywhere in it.
        const std::string hint = runawayAdvice(finding->loop, OutputEncoding::Utf8);
        EXPECT_NE(hint.find(c.hint), std::string::npos)
            << c.name << ": got hint \"" << hint << "\", want it to hold \"" << c.hint << "\"";
    }
}

// Patterns with no loop, with a loop that is only quadratic, or with possessive and atomic groups
// must get no text at all.
TEST(GivesUpText, TightPatternsStayClean)
{
    const char* const patterns[] = {
        "^[^@\\s]+@example\\.com$",
        "^(bob|alice)@example\\.com$",
        "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$",
        "^[a-z0-9._-]+@example\\.com$",
        "^.*<taro@example\\.com>$",
        "^[\\w.+-]{1,64}@example\\.com$",
        "^[a-z]{1,200}[a-z]{1,200}@example\\.com$",
        // Ambiguous, but only quadratic: the engine finishes every entry.
        "^[a-z]+[a-z0-9]*@example\\.com$",
        "^(\\w)\\1[a-z]*@example\\.com$",
        // Possessive and atomic: the engine never goes back into them.
        "^(?>[a-z0-9]+[._-]?)+@example\\.com$",
        "^\\w++(\\.\\w++)*@example\\.com$",
    };
    for (const char* pattern : patterns) {
        const auto compiled = compilePattern(pattern);
        const std::optional<GivesUpText> found = findGivesUpText(AnalysedPattern(pattern, *compiled));
        // found->text is read only in the failure message, which is streamed only when found holds
        // a value.
        EXPECT_FALSE(found) << pattern << ": got \"" << found->text << "\", want no text";
    }
}

// The message is checked against the finder's own result. Its text and count come from a second
// findGivesUpText on the same pattern, so the wording must carry them verbatim, with the byte
// count written as std::to_string writes it.
TEST(GivesUpText, Finding)
{
    const std::string pattern = "^([a-z0-9]+[._-]?)+@example\\.com$";
    const auto compiled = compilePattern(pattern);
    const std::optional<GivesUpFinding> finding = givesUpFinding(AnalysedPattern(pattern, *compiled), true);
    ASSERT_TRUE(finding);
    const std::optional<std::string> text = findingWords(*finding, OutputEncoding::Utf8);
    const std::optional<GivesUpText> found = findGivesUpText(AnalysedPattern(pattern, *compiled));
    ASSERT_TRUE(found);
    const std::string want = "pattern \"^([a-z0-9]+[._-]?)+@example\\.com$\": the pattern library gives up on the"
                             " search in the entry \"" + found->text + "\" (" + std::to_string(found->text.size()) +
                             " bytes: \"a\" " + std::to_string(found->count) + " times, then \"!\"), so this rule never"
                             " allows such an entry, and a send that no other rule allows is refused with the"
                             " general notice; the repeat \"([a-z0-9]+[._-]?)+\""
                             " holds a repeat of its own";
    // Only the start of the message is compared, so anything after the hint may differ.
    EXPECT_EQ(text->substr(0, want.size()), want);
}

// A search that gives up on long texts only: the text told by its length
// and shape and never shown, and the advice for the part it walks round.
TEST(GivesUpText, LongFinding)
{
    // Texts too long to show are told by their length and shape: 65,542 bytes is "a" 65,536 times
    // plus the six bytes of "@x.com".
    const struct {
        const char* name;
        const char* pattern;
        bool address;
        const char* text;    // how the text is told
        const char* advice;  // a phrase the advice must hold
    } cases[] = {
        {"one byte a round: one class", "^([a-z0-9]|\\.)+@x\\.com$", true,
         "an entry of 65,542 bytes that the pattern otherwise allows (\"a\" 65,536 times, then \"@x.com\")",
         "write one class instead, \"[a-z0-9.]+\""},
        {"a class beyond ASCII: atomic", "^(\\w|\\.){2,}@x\\.com$", true, "(\"a\" 65,536 times, then \"@x.com\")",
         "make the group atomic, \"(?>\\w|\\.){2,}\""},
        {"sub-domains: atomic", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", true,
         "(\"a@\", then \"a.\" 65,536 times, then \"example.com\")", "make the group atomic, \"(?>[a-z0-9-]+\\.)*\""},
        {"shared repeats", "^(?:a*a*b|a*)$", true, "(\"a\" 65,537 times)",
         "the repeats \"a*\" and \"a*\" can both take the same text"},
        {"a section name", "^(?:a*a*a?b|a*)$", false,
         "a sender text of 504 bytes that the section name otherwise selects (\"a\" 504 times)",
         "the repeats \"a*\" and \"a*\" can both take the same text"},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        // c.address picks the wording. true speaks of an entry the pattern otherwise allows, false
        // of a sender text the section name selects, as the last case shows.
        const std::optional<GivesUpFinding> finding = givesUpFinding(pattern, c.address);
        ASSERT_TRUE(finding) << c.name;
        EXPECT_TRUE(finding->longText) << c.name;
        // A long finding keeps no text of its own, only the words that describe it.
        EXPECT_TRUE(finding->found.text.empty()) << c.name << ": a long text kept in the finding";
        const std::string words = findingWords(*finding, OutputEncoding::Utf8);
        for (const char* phrase : {c.text, c.advice}) {
            EXPECT_NE(words.find(phrase), std::string::npos) << c.name << ": got \"" << words << "\", want \"" << phrase << "\"";
        }
        // confirmedExample must give no example for a finding whose text was not kept.
        EXPECT_FALSE(confirmedExample(LintFinding{LintKind::GivesUp, 1, *finding})) << c.name << ": the text is shown";
    }
}

// countText puts a comma before each group of three digits counted from the right: 1048576 becomes
// "1,048,576", and 999 is the largest count written without one.
TEST(CountText, GroupsOfThree)
{
    const struct {
        std::size_t count;
        const char* want;
    } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {65536, "65,536"}, {1048576, "1,048,576"}};
    for (const auto& c : cases) EXPECT_EQ(countText(c.count), c.want) << "count " << c.count;
}

}  // namespace
