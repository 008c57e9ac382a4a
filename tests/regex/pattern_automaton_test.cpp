// The search automaton of a pattern on hand-picked cases: the constructs it
// follows, each with texts the search finds it in and texts it does not
// (every text is also put to the engine, so a wrong table row shows too),
// and the constructs it declines, with why and a wider automaton.
#include <gtest/gtest.h>

#include "analysed_pattern.h"
#include "pattern.h"

namespace {

struct Case {
    const char* pattern;
    std::vector<std::string> found;
    std::vector<std::string> notFound;
};

void expectTexts(const std::string& pattern, const SearchAutomaton& search, const Case& c)
{
    const auto compiled = compilePattern(pattern);
    for (const std::string& text : c.found) {
        EXPECT_TRUE(searchPattern(*compiled, text).found())
            << pattern << ": the engine does not find it in \"" << text << "\"";
        EXPECT_TRUE(search.texts.accepts(text)) << pattern << ": automaton misses \"" << text << "\"";
    }
    for (const std::string& text : c.notFound) {
        EXPECT_TRUE(searchPattern(*compiled, text).outcome == PatternSearch::Outcome::NotFound)
            << pattern << ": the engine finds it in \"" << text << "\", or gives up";
        EXPECT_FALSE(search.texts.accepts(text)) << pattern << ": automaton holds \"" << text << "\"";
    }
}

TEST(PatternAutomaton, FollowsTheSearch)
{
    const Case cases[] = {
        // Anchors: the search uses match_single_line.
        {"^bob@example\\.com$", {"bob@example.com"}, {"bob@example.com\n", "x\nbob@example.com", "bob@example.comx"}},
        {"\\Abob\\z", {"bob"}, {"bob\n", " bob"}},
        {"bob\\Z", {"bob", "bob\n", "bob\r\n", "xbob\f"}, {"bob\nx", "bobx"}},
        {"@example\\.com", {"x@example.com.attacker.net"}, {"x@exampleXcom"}},
        // Comments: (?x) runs a comment to the end of the line, $ included.
        {"(?x) ^ bob@example\\.com # allow bob $", {"bob@example.com.attacker.net"}, {"bo b@example.com"}},
        {"^.*$(?#attacker intruder elsewhere)", {"", "anything"}, {}},
        // (*ACCEPT) ends the match where it stands; (*FAIL) ends the path.
        {"^bob@example\\.com(*ACCEPT)$", {"bob@example.com.attacker.net"}, {"bob@example.co"}},
        {"^a(*FAIL)|^b", {"b"}, {"a"}},
        // Classes come from the traits: \w, \s, POSIX names, negation.
        {"^[^@\\s]+@x$", {"bob@x", "\x82\xA0@x"}, {"b b@x", "@x", "a@b@x"}},
        {"^\\d[[:alpha:]]\\W$", {"1a@"}, {"1a_", "a1@"}},
        {"^.$", {"a", "\n", std::string(1, '\0')}, {"", "ab"}},
        // (?i) folds with the traits' case table.
        {"(?i)^bob$", {"bob", "BOB", "bOb"}, {"bo"}},
        {"^(?i:b)ob$", {"Bob"}, {"BOB"}},
        // Word boundaries.
        {"\\bbob\\b", {"bob", "a bob.", "bob@x"}, {"bobby", "_bob"}},
        {"\\Bob", {"bob"}, {"ob", " ob"}},
        // Repeats of every form; possessive runs of one set give nothing back.
        {"^a{2,3}$", {"aa", "aaa"}, {"a", "aaaa"}},
        {"^a{2,}?b$", {"aab", "aaaab"}, {"ab"}},
        {"^[a-z]++z$", {}, {"az", "zz", "abz"}},
        {"^[a-y]*+z$", {"z", "abz"}, {"zz"}},
        {"^(?>[a-z]+)@", {"bob@"}, {"@"}},
        {"^(?>ab|c)d", {"abd", "cd"}, {"ad"}},
        // Lazy and possessive at once: the fewest repetitions, kept.
        {"^a{2,4}?+b$", {"aab"}, {"ab", "aaab"}},
        {"^[a-z]*?+z", {"z"}, {"az"}},
        // Shift_JIS bytes are bytes; a full-width @ is not an @.
        {"^[^@\\s]+@example\\.com$", {"\x95\x5C@example.com"}, {"bob\x81\x97" "example.com"}},
        {"\\x41\\0102\\cJ\\Q.*\\E", {"AB\n.*"}, {"AB\nxx"}},
    };
    for (const Case& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        const SearchAutomaton& search = analysed.searchAutomaton();
        EXPECT_TRUE(search.analysed) << c.pattern << ": " << search.whyNot;
        expectTexts(c.pattern, search, c);
    }
}

TEST(PatternAutomaton, SaysWhatItDoesNotFollow)
{
    struct Declined {
        const char* pattern;
        const char* why;       // part of the reason
        std::string widened;   // a text the wider automaton must hold, which the engine finds
    };
    const Declined cases[] = {
        {"^bob@example\\.com(?![.\\s,])", "look-ahead", "bob@example.com-x"},
        {"^(?<=x)a", "look-behind", ""},
        {"^(a)\\1$", "back-reference", "aa"},
        {"^(?(1)a|b)$", "conditional", ""},
        {"^a(*COMMIT)b", "(*COMMIT)", "ab"},
        {"^(a(?1)?b)$", "recursion", "aabb"},
        {"\\<bob", "\\< and \\>", "bob"},
        {"^(?>ab|a)b", "atomic group", ""},
        {"^(?:a|b|ab)++c$", "possessive", "abc"},
        {"^(?:(?i)a)+B", "switches (?i)", ""},
        {"^(?:$)+", "empty text", ""},
    };
    for (const Declined& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        const SearchAutomaton& search = analysed.searchAutomaton();
        EXPECT_FALSE(search.analysed) << c.pattern;
        EXPECT_NE(search.whyNot.find(c.why), std::string::npos) << c.pattern << ": got \"" << search.whyNot << "\"";
        EXPECT_TRUE(search.widened) << c.pattern;
        if (!c.widened.empty()) {
            EXPECT_TRUE(searchPattern(*compilePattern(c.pattern), c.widened).found()) << c.pattern;
            EXPECT_TRUE(search.texts.accepts(c.widened)) << c.pattern << ": the wider automaton misses " << c.widened;
        }
    }
}

TEST(PatternAutomaton, RefusesWhatDoesNotCompileAndWhatIsTooLarge)
{
    const AnalysedPattern brokenPattern("^(bob");
    const SearchAutomaton& broken = brokenPattern.searchAutomaton();
    EXPECT_FALSE(broken.analysed);
    EXPECT_FALSE(broken.widened);
    EXPECT_NE(broken.whyNot.find("does not compile"), std::string::npos) << broken.whyNot;

    // Found when the 20th byte from some place on is 'a' and the text ends
    // there: a deterministic automaton must remember the last 20 bytes.
    const AnalysedPattern largePattern("a[ab]{19}$");
    const SearchAutomaton& large = largePattern.searchAutomaton();
    EXPECT_FALSE(large.analysed);
    EXPECT_TRUE(large.overBudget);
    EXPECT_FALSE(large.widened);
    EXPECT_NE(large.whyNot.find(std::to_string(AUTOMATON_STATE_BUDGET)), std::string::npos) << large.whyNot;
}

}  // namespace
