// The analysed pattern: the same answers as the stages it stands on, from a
// borrowed compiled pattern or from a text alone; compiled and read once
// however often it is asked; a text that does not compile answers with
// nothing; and what it built stays valid when it moves.
#include <gtest/gtest.h>

#include <utility>

#include "analysed_pattern.h"
#include "gives_up_text.h"
#include "regex_tree.h"

namespace {

// True when `node` is `root` or a node below it.
bool within(const RegexNode& root, const RegexNode* node)
{
    if (&root == node) return true;
    for (const RegexNode& child : root.children) {
        if (within(child, node)) return true;
    }
    return false;
}

TEST(AnalysedPattern, AnswersAsTheStagesDo)
{
    for (const char* source : {"^[^@\\s]+@example\\.com$", "(?i)^bob@EXAMPLE\\.com\\Z", "^(a|ab)*c", "x(?=y)"}) {
        const auto compiled = compilePattern(source);
        const AnalysedPattern borrowed(source, *compiled);
        const AnalysedPattern alone(source);
        const PatternTree direct = parsePatternTree(source, *compiled);
        const SearchAutomaton search = buildSearchAutomaton(direct);
        for (const AnalysedPattern* analysed : {&borrowed, &alone}) {
            ASSERT_TRUE(analysed->compiles()) << source;
            EXPECT_EQ(analysed->source(), source);
            EXPECT_TRUE(analysed->tree().parsed) << source;
            EXPECT_EQ(analysed->tree().startBytes, direct.startBytes) << source;
            EXPECT_EQ(analysed->tree().triesTextStart, direct.triesTextStart) << source;
            EXPECT_EQ(analysed->tree().startsAtEnd, direct.startsAtEnd) << source;
            const SearchAutomaton& got = analysed->searchAutomaton();
            EXPECT_EQ(got.analysed, search.analysed) << source;
            EXPECT_EQ(got.whyNot, search.whyNot) << source;
            // Two minimal automata of one language have one shape.
            EXPECT_EQ(got.texts.stateCount(), search.texts.stateCount()) << source;
            EXPECT_TRUE(ByteAutomaton::minus(got.texts, search.texts).isEmpty()) << source;
            EXPECT_TRUE(ByteAutomaton::minus(search.texts, got.texts).isEmpty()) << source;
            EXPECT_EQ(analysed->ambiguousLoops().size(),
                      findAmbiguousLoops(direct.root, AMBIGUOUS_LOOPS_KEPT).size()) << source;
        }
        EXPECT_EQ(&borrowed.compiled(), compiled.get()) << source << ": the compiled pattern is borrowed, not copied";
    }
}

// Every question the library answers, asked three times over, costs one
// compile (none when the compiled form is borrowed) and one reading of the
// text; the counts are the engine compile's and the reader's own.
TEST(AnalysedPattern, CompiledAndReadOnceHoweverOftenAsked)
{
    const std::string source = "^([a-z0-9]+[._-]?)+@example\\.com$";
    const auto compiled = compilePattern(source);
    for (const bool borrowed : {false, true}) {
        const unsigned long compilesBefore = patternCompiles();
        const unsigned long readsBefore = patternTreeReads();
        const AnalysedPattern analysed = borrowed ? AnalysedPattern(source, *compiled) : AnalysedPattern(source);
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(analysed.tree().parsed);
            EXPECT_TRUE(analysed.searchAutomaton().analysed);
            EXPECT_FALSE(analysed.ambiguousLoops().empty());
            EXPECT_TRUE(findGivesUpText(analysed));
        }
        const unsigned long compiles = patternCompiles() - compilesBefore;
        const unsigned long reads = patternTreeReads() - readsBefore;
        const char* from = borrowed ? "borrowed" : "from its text";
        EXPECT_EQ(compiles, borrowed ? 0u : 1u) << from << ": got " << compiles << " compiles";
        EXPECT_EQ(reads, 1u) << from << ": got " << reads << " readings of the text";
    }
}

TEST(AnalysedPattern, ATextThatDoesNotCompile)
{
    const AnalysedPattern broken("^(bob");
    EXPECT_FALSE(broken.compiles());
    EXPECT_FALSE(broken.tree().parsed);
    std::string libraryMessage;
    try {
        compilePattern("^(bob");
    } catch (const boost::regex_error& error) {
        libraryMessage = error.what();
    }
    EXPECT_FALSE(libraryMessage.empty());
    EXPECT_EQ(broken.tree().error, libraryMessage);
    EXPECT_FALSE(broken.searchAutomaton().analysed);
    EXPECT_FALSE(broken.searchAutomaton().widened);
    EXPECT_NE(broken.searchAutomaton().whyNot.find("does not compile"), std::string::npos);
    EXPECT_TRUE(broken.ambiguousLoops().empty());
}

// The loops point into the tree; the tree must not move with the object.
// Here the repeat the loop names is the tree's root itself.
TEST(AnalysedPattern, LoopsStayValidWhenTheObjectMoves)
{
    AnalysedPattern first("(a+)+");
    ASSERT_FALSE(first.ambiguousLoops().empty());
    const RegexNode* repeat = first.ambiguousLoops().front().outerRepeat;
    ASSERT_EQ(repeat, &first.tree().root);
    const AnalysedPattern second(std::move(first));
    EXPECT_TRUE(within(second.tree().root, second.ambiguousLoops().front().outerRepeat));
    EXPECT_EQ(second.ambiguousLoops().front().outerRepeat->kind, RegexNode::Kind::Repeat);
}

}  // namespace
