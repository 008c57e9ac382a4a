// Long texts the engine gives up on: each one the pattern's own search
// automaton finds the pattern in and a rewrite of the same language finds it
// in too, so that the give-up refuses what the pattern was written for; and
// none for tight patterns, nor for those whose searches run away only on
// texts they are not found in.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysed_pattern.h"
#include "gives_up_text.h"

namespace {

TEST(LongGivesUpText, ConfirmedOnTheEngine)
{
    const struct {
        const char* name;
        const char* pattern;
        const char* twin;  // the same texts, written without the runaway
        std::size_t maxBytes;
        bool group;  // walks round the repeated group rather than an ambiguous loop
    } cases[] = {
        {"repeats that share a text, then another way", "^(?:a*a*b|a*)$", "^(?:a*b|a*)$", LONG_TEXT_MAX_BYTES,
         false},
        {"a repeated group of one byte a round", "^([a-z0-9]|\\.)+@x\\.com$", "^[a-z0-9.]+@x\\.com$",
         LONG_TEXT_MAX_BYTES, true},
        {"sub-domains", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "^[^@\\s]+@(?>[a-z0-9-]+\\.)*example\\.com$",
         LONG_TEXT_MAX_BYTES, true},
        {"sub-domains, no capture", "^[^@\\s]+@(?:[a-z0-9-]+\\.)*example\\.com$",
         "^[^@\\s]+@(?>[a-z0-9-]+\\.)*example\\.com$", LONG_TEXT_MAX_BYTES, true},
        {"within the length of a sender text", "^(?:a*a*a?b|a*)$", "^(?:a*b|a*)$", 504, false},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const std::optional<GivesUpText> found = findLongGivesUpText(pattern, longTextRisk(pattern), c.maxBytes);
        ASSERT_TRUE(found) << c.name << ": got no text, want one the engine gives up on";
        const std::string& text = found->text;
        EXPECT_GT(text.size(), GIVES_UP_MAX_TEXT) << c.name;
        EXPECT_LE(text.size(), c.maxBytes) << c.name;
        EXPECT_EQ(text, found->prefix + repeatedText(found->pump, found->count) + found->suffix) << c.name;
        EXPECT_EQ(found->length(), text.size()) << c.name;
        EXPECT_EQ(found->loop == RISKY_REPEAT, c.group) << c.name << ": got loop " << found->loop;
        EXPECT_TRUE(pattern.searchAutomaton().texts.accepts(text))
            << c.name << ": a text of " << text.size() << " bytes the pattern is not found in";
        EXPECT_TRUE(searchPattern(pattern.compiled(), text).gaveUp())
            << c.name << ": the engine finishes the text of " << text.size() << " bytes";
        EXPECT_TRUE(searchPattern(*compilePattern(c.twin), text).found())
            << c.name << ": \"" << c.twin << "\" does not find the pattern in the text";
    }
}

TEST(LongGivesUpText, NoneWhereNoTextThePatternIsFoundInGivesUp)
{
    const struct {
        const char* name;
        const char* pattern;
        std::size_t maxBytes;
        bool risky;  // longTextRisk names a risk, so the engine is tried
    } cases[] = {
        {"one class repeated", "^[^@\\s]+@example\\.com$", LONG_TEXT_MAX_BYTES, false},
        {"one class for the repeated group", "^[a-z0-9.]+@x\\.com$", LONG_TEXT_MAX_BYTES, false},
        {"not tied to the start", "[^@\\s]+@example\\.com$", LONG_TEXT_MAX_BYTES, false},
        {"one repeat where two shared", "^(?:a*b|a*)$", LONG_TEXT_MAX_BYTES, false},
        // A greedy repeat of an atomic group keeps no record per round.
        {"an atomic group", "^[^@\\s]+@(?>[a-z0-9-]+\\.)*example\\.com$", LONG_TEXT_MAX_BYTES, false},
        // Risky shapes on which the engine finishes every text tried.
        {"shared repeats run away only where the pattern is not found", "^[a-z]+[a-z0-9]*@example\\.com$",
         LONG_TEXT_MAX_BYTES, true},
        {"a display name, likewise", "^\"?[^\"]*\"? *<?sales@shop\\.example\\.jp>?$", LONG_TEXT_MAX_BYTES, true},
        {"a repeated group, within a sender text's length", "^([a-z0-9]|\\.)+@x\\.com$", 504, true},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const LongTextRisk risk = longTextRisk(pattern);
        EXPECT_EQ(risk.kind != LongTextRisk::Kind::None, c.risky) << c.name << ": got risk " << static_cast<int>(risk.kind);
        const std::optional<GivesUpText> found = findLongGivesUpText(pattern, risk, c.maxBytes);
        EXPECT_FALSE(found) << c.name << ": got a text of " << found->length() << " bytes (\"" << found->pump << "\" "
                            << found->count << " times), want none";
    }
}

}  // namespace
