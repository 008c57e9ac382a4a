// What the lint costs per pattern: every analysis it runs on a rule or a
// section name reads the one analysed pattern made on the parse's own
// compiled form, so a file of good patterns is compiled once (by the parse)
// and read once, pattern by pattern, whatever the lint asks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "language_compare.h"
#include "lint.h"
#include "pattern.h"
#include "regex_tree.h"

namespace {

TEST(LintCost, EachPatternCompiledAndReadOnce)
{
    // Every kind of analysis has something to say here: where mail goes,
    // hints, a full-width character, a search the library gives up on.
    const std::string config =
        "TO=^[^@\\s]+@example\\.com$\n"
        "CC=^(bob|alice)@example\\.co\\.jp\n"
        "ALL=^([a-z0-9]+[._-]?)+@partner\\.example$\n"
        "BCC=.*@example.com\n"
        "TO=^taro(@|\x81\x97)example\\.com$\n"
        "[^boss\\w*@example\\.com$]\n"
        "ALL=^bob@\n";
    const unsigned long patterns = 7;
    const unsigned long compilesBefore = patternCompiles();
    const unsigned long readsBefore = patternTreeReads();
    const std::vector<LintFinding> findings = lintConfig(config);
    const unsigned long compiles = patternCompiles() - compilesBefore;
    const unsigned long reads = patternTreeReads() - readsBefore;
    std::set<LintKind> kinds;
    for (const LintFinding& f : findings) kinds.insert(f.kind);
    for (const LintKind kind : {LintKind::AnyDomain, LintKind::OtherDomain, LintKind::OtherSender, LintKind::GivesUp,
                                LintKind::PatternHint, LintKind::FullWidth}) {
        EXPECT_EQ(kinds.count(kind), 1u) << "no finding of kind " << static_cast<int>(kind)
                                         << ": the file no longer shows that analysis at work";
    }
    EXPECT_EQ(compiles, patterns) << "got " << compiles << " compiles for " << patterns << " patterns";
    EXPECT_EQ(reads, patterns) << "got " << reads << " readings for " << patterns << " patterns";
}

// A comparison lints both files and compares them on one store: a pattern
// both files write, or one file writes twice, is compiled and read once in
// the run, and the comparison reads the same analysis.
TEST(LintCost, TwoFilesOfAComparisonShareEachPattern)
{
    const std::string before = "TO=^[^@\\s]+@example\\.com$\n[^boss@example\\.com$]\nTO=^a@partner\\.example$\n";
    const std::string after = "TO=^[^@\\s]+@example\\.com$\n[^boss@example\\.com$]\nTO=^a@partner\\.example$\n"
                              "CC=^a@partner\\.example$\nCC=^b@partner\\.example$\n";
    const unsigned long patterns = 4;  // distinct texts in the two files
    const unsigned long compilesBefore = patternCompiles();
    const unsigned long readsBefore = patternTreeReads();
    PatternStore store;
    LintMemory memory(store);
    AllowListConfig old, edited;
    lintConfig(before, old, memory);
    lintConfig(after, edited, memory);
    const LanguageComparison comparison = compareLanguages(old, edited, store);
    EXPECT_EQ(comparison.changes.size(), 1u);  // b@partner.example in Cc
    EXPECT_EQ(patternCompiles() - compilesBefore, patterns);
    EXPECT_EQ(patternTreeReads() - readsBefore, patterns);
}

}  // namespace
