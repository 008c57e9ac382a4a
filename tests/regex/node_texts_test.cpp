// Texts read off the tree: what a part takes at its shortest, one round of a
// repeat's body, and what leads up to a part from the start; each checked on
// the engine too, where the text is meant to be one the pattern takes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "analysed_pattern.h"
#include "node_texts.h"

namespace {

// The first repeat whose body is a capturing group, in pattern order.
const RegexNode* firstGroupRepeat(const RegexNode& node)
{
    const auto capturing = [](const RegexNode& body) { return body.kind == RegexNode::Kind::Group && body.capturing; };
    if (node.kind == RegexNode::Kind::Repeat && capturing(node.children.front())) return &node;
    for (const RegexNode& child : node.children) {
        if (const RegexNode* found = firstGroupRepeat(child)) return found;
    }
    return nullptr;
}

std::string shown(const std::optional<std::string>& text) { return text ? "\"" + *text + "\"" : "nothing"; }

TEST(NodeTexts, ShortestText)
{
    const struct {
        const char* name;
        const char* pattern;
        std::optional<std::string> want;
    } cases[] = {
        {"literal", "^bob@example\\.com$", "bob@example.com"},
        {"shortest alternative", "^(bob|al)@x$", "al@x"},
        {"bounded and open repeats", "^a{3}b*c+$", "aaac"},
        {"the most readable byte of a class", "^[^@\\s]+$", "a"},
        {"ignoring case: the lower-case letter", "(?i)^B$", "b"},
        {"a way that cannot match", "^a(*FAIL)$", std::nullopt},
        {"a back-reference is not guessed", "^(a)\\1$", std::nullopt},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const std::optional<std::string> got = shortestNodeText(pattern.tree().root);
        EXPECT_EQ(got, c.want) << c.name << ": got " << shown(got) << ", want " << shown(c.want);
        if (got) EXPECT_TRUE(searchPattern(pattern.compiled(), *got).found()) << c.name;
    }
}

TEST(NodeTexts, RoundOfARepeatedGroup)
{
    const struct {
        const char* name;
        const char* pattern;
        std::optional<std::string> want;
    } cases[] = {
        {"a body that can be empty takes a byte", "^(a*)*$", "a"},
        {"sub-domain label", "^([a-z0-9-]+\\.)*x$", "a."},
        {"the shorter alternative", "^(ab|c)+$", "c"},
        {"one optional part takes its byte", "^(x?y?)+$", "x"},
        {"a bounded repeat inside rounds out", "^(a{2,3}b?)+$", "aa"},
        {"a body of no bytes has no round", "^(\\b)+$", std::nullopt},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const RegexNode* repeat = firstGroupRepeat(pattern.tree().root);
        ASSERT_NE(repeat, nullptr) << c.name;
        const std::optional<std::string> got = shortestRoundText(repeat->children.front());
        EXPECT_EQ(got, c.want) << c.name << ": got " << shown(got) << ", want " << shown(c.want);
    }
}

TEST(NodeTexts, LeadingUpToARepeatedGroup)
{
    const struct {
        const char* name;
        const char* pattern;
        std::optional<std::string> want;
    } cases[] = {
        {"after the local part", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "a@"},
        {"inside the alternative that holds it", "^(?:x|yz(ab)+)$", "yz"},
        {"inside a repeat, one round", "^a{2}(?:b(c)+)+$", "aab"},
        {"at the start", "^(a|b)+$", ""},
        {"a step before it that takes nothing", "^a(*FAIL)(b)+$", std::nullopt},
    };
    for (const auto& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const RegexNode* repeat = firstGroupRepeat(pattern.tree().root);
        ASSERT_NE(repeat, nullptr) << c.name;
        const std::optional<std::string> got = textLeadingTo(pattern.tree().root, *repeat);
        EXPECT_EQ(got, c.want) << c.name << ": got " << shown(got) << ", want " << shown(c.want);
    }
    const AnalysedPattern one("^(a)+$");
    const AnalysedPattern other("^(b)+$");
    EXPECT_EQ(textLeadingTo(one.tree().root, *firstGroupRepeat(other.tree().root)), std::nullopt)
        << "a node of another tree leads nowhere";
}

TEST(NodeTexts, RepeatedText)
{
    for (const std::string pump : {"a", "ab", "xyz"}) {
        std::string want;
        for (std::size_t count = 0; count <= 40; ++count) {
            const std::string got = repeatedText(pump, count);
            EXPECT_EQ(got, want) << "\"" << pump << "\" " << count << " times: got " << got.size() << " bytes";
            want += pump;
        }
    }
}

}  // namespace
