// The lint's hint on classes that also match bytes of Japanese characters:
// which uses of a class it names, and that the ASCII set it suggests matches
// exactly the class's ASCII members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "class_hints.h"
#include "lint_words.h"
#include "pattern.h"
#include "pattern_hints.h"

namespace {

// Tests which character classes classHints reports as also matching bytes of Japanese characters.
// It covers escapes, class names inside sets, and property escapes, and checks that quoted text,
// comments, negated and ASCII-only classes raise nothing. For the ASCII set each hint suggests,
// the tests compile it and compare it byte by byte against the original class. The last test
// checks that the same hint reaches the lint through patternHints, prefixed by the quoted pattern.
TEST(ClassHints, NamesEachMemberClassThatReachesBeyondAscii)
{
    struct Case {
        const char* name;
        std::string pattern;
        std::vector<std::string> want;  // the start of each expected hint, in order
    } cases[] = {
        {"word escape", "^\\w+@example\\.com$", {"\"\\w\" also matches bytes of Japanese"}},
        {"once per class", "^\\w+\\.\\w+@example\\.com$", {"\"\\w\""}},
        {"class name in a set", "^[[:alpha:]]+@x\\.jp$", {"\"[:alpha:]\""}},
        {"escape in a set", "^[\\w.-]+@x\\.jp$", {"\"\\w\""}},
        {"an escaped ] does not end the set", "^[\\]\\w]+$", {"\"\\w\""}},
        {"a ] first in a set is a member", "^[]\\w]+$", {"\"\\w\""}},
        {"property escapes", "^\\p{alnum}\\pW$", {"\"\\p{alnum}\"", "\"\\pW\""}},
        {"two classes", "^[[:graph:]]+@\\w+$", {"\"[:graph:]\"", "\"\\w\""}},
        {"lower case takes every letter under (?i)", "(?i)^[[:lower:]]+@x\\.jp$", {"\"[:lower:]\""}},
        {"the sample's own rule", "^[^@\\s]+@example\\.com$", {}},
        // \pL is the lower-case class here (the name "L" is tried again as "l").
        {"ASCII-only classes", "^\\d+\\s[[:digit:]][[:space:]]\\l\\u[[:upper:]]\\pL$", {}},
        {"negated escapes", "^\\W\\D\\S\\P{alpha}$", {}},
        {"negated class names", "^[[:^alpha:]][^[:alpha:]\\w]$", {}},
        {"an explicit ASCII set", "^[A-Za-z0-9_]+@x\\.jp$", {}},
        {"an escaped backslash before w", "^a\\\\w$", {}},
        {"quoted text", "^\\Q\\w\\E$", {}},
        {"a comment", "^a(?#\\w)$", {}},
        {"a (?x) comment", "(?x)^[^@\\s]+@example\\.com$ # not \\w", {}},
        {"a class in a look-ahead still takes part", "^(?=\\w)[a-z]+@x\\.jp$", {"\"\\w\""}},
        {"a set that only looks like a class", "^[:alpha:]$", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        // Each hint is rendered as UTF-8 lint text so that its opening words can be checked
        // against the table.
        for (const ClassHint& hint : classHints(AnalysedPattern(c.pattern))) {
            got.push_back(findingWords(hint, OutputEncoding::Utf8));
        }
        std::string shown;
        for (const std::string& hint : got) shown += "\n  " + hint;
        // ASSERT_EQ returns from the whole test, so a count mismatch stops the remaining cases as
        // well; shown lists every hint that was produced.
        ASSERT_EQ(got.size(), c.want.size()) << c.name << ": got" << shown;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // compare(0, n, want) == 0 means got[i] starts with want[i]; only the opening of each
            // hint is fixed.
            EXPECT_EQ(got[i].compare(0, c.want[i].size(), c.want[i]), 0)
                << c.name << ": got " << got[i] << "\nwant it to start with " << c.want[i];
        }
    }
}

// The suggested set, compiled, must match the same ASCII bytes as the class
// and nothing above ASCII.
TEST(ClassHints, SuggestedSetIsTheClassLessItsBytesAboveAscii)
{
    const char* const classes[] = {"\\w", "[[:alpha:]]", "[[:alnum:]]", "[[:word:]]", "[[:graph:]]", "[[:print:]]",
                                   "[[:punct:]]", "\\p{alpha}", "\\pW"};
    for (const char* cls : classes) {
        const std::vector<ClassHint> hints = classHints(AnalysedPattern(cls));
        // Each listed class must give exactly one hint, with a non-empty suggestion that also
        // appears in the hint's text.
        ASSERT_EQ(hints.size(), 1u) << cls << " should reach beyond ASCII in the Japanese locale";
        const std::string suggested = hints[0].asciiSet;
        ASSERT_FALSE(suggested.empty()) << cls;
        EXPECT_NE(findingWords(hints[0], OutputEncoding::Utf8).find("for ASCII only write " + suggested),
                  std::string::npos)
            << cls;
        const std::unique_ptr<const Pattern> original = compilePattern(cls);
        const std::unique_ptr<const Pattern> ascii = compilePattern(suggested);
        // Every byte value 0 to 255 is searched as a one-byte text: the suggestion must match a
        // byte exactly when it is below 0x80 and the original class matches it.
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const bool want = b < 0x80 && searchPattern(*original, &c, &c + 1).found();
            EXPECT_EQ(searchPattern(*ascii, &c, &c + 1).found(), want)
                << cls << " -> " << suggested << " on byte " << b;
        }
    }
    // Fixes the exact spelling for \w, with ranges in byte order: digits, upper case, underscore,
    // lower case.
    EXPECT_EQ(classHints(AnalysedPattern("\\w"))[0].asciiSet, "[0-9A-Z_a-z]");
}

TEST(ClassHints, ReachTheLintThroughPatternHints)
{
    const std::vector<PatternHint> got = patternHints(AnalysedPattern("^\\w+@example\\.com$"), true);
    ASSERT_EQ(got.size(), 1u);
    const std::string text = findingWords(got[0], OutputEncoding::Utf8);
    // rfind(..., 0) == 0 checks that the text starts with the quoted pattern followed by the
    // class's hint.
    EXPECT_EQ(text.rfind("pattern \"^\\w+@example\\.com$\": \"\\w\" also matches", 0), 0u) << text;
}

}  // namespace
