// Texts read off the tree: what a part takes at its shortest, one round of a
// repeat's body, and what leads up to a part from the start; each checked on
// the engine too, where the text is meant to be one the pattern takes.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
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

struct TextCase {
    const char* name;
    const char* pattern;
    std::optional<std::string> want;
};

// Each case's pattern read, asked `text`, and the answer held to `want`.
template <std::size_t N, typename Text>
void expectTexts(const TextCase (&cases)[N], Text text)
{
    for (const TextCase& c : cases) {
        const AnalysedPattern pattern(c.pattern);
        const std::optional<std::string> got = text(pattern);
        EXPECT_EQ(got, c.want) << c.name << ": got " << shown(got) << ", want " << shown(c.want);
    }
}

const RegexNode& groupRepeatOf(const AnalysedPattern& pattern)
{
    const RegexNode* repeat = firstGroupRepeat(pattern.tree().root);
    if (!repeat) throw std::logic_error(pattern.source() + " repeats no capturing group");
    return *repeat;
}

TEST(NodeTexts, ShortestText)
{
    const TextCase cases[] = {
        {"literal", "^bob@example\\.com$", "bob@example.com"},
        {"shortest alternative", "^(bob|al)@x$", "al@x"},
        {"bounded and open repeats", "^a{3}b*c+$", "aaac"},
        {"the most readable byte of a class", "^[^@\\s]+$", "a"},
        {"ignoring case: the lower-case letter", "(?i)^B$", "b"},
        {"a way that cannot match", "^a(*FAIL)$", std::nullopt},
        {"a back-reference is not guessed", "^(a)\\1$", std::nullopt},
    };
    expectTexts(cases, [](const AnalysedPattern& pattern) {
        const std::optional<std::string> text = shortestNodeText(pattern.tree().root);
        // The text is one the engine finds the pattern in.
        EXPECT_TRUE(!text || searchPattern(pattern.compiled(), *text).found()) << pattern.source();
        return text;
    });
}

TEST(NodeTexts, RoundOfARepeatedGroup)
{
    const TextCase cases[] = {
        {"a body that can be empty takes a byte", "^(a*)*$", "a"},
        {"sub-domain label", "^([a-z0-9-]+\\.)*x$", "a."},
        {"the shorter alternative", "^(ab|c)+$", "c"},
        {"one optional part takes its byte", "^(x?y?)+$", "x"},
        {"a bounded repeat inside rounds out", "^(a{2,3}b?)+$", "aa"},
        {"a body of no bytes has no round", "^(\\b)+$", std::nullopt},
    };
    expectTexts(cases,
                [](const AnalysedPattern& pattern) { return shortestRoundText(groupRepeatOf(pattern).children.front()); });
}

TEST(NodeTexts, LeadingUpToARepeatedGroup)
{
    const TextCase cases[] = {
        {"after the local part", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "a@"},
        {"inside the alternative that holds it", "^(?:x|yz(ab)+)$", "yz"},
        {"inside a repeat, one round", "^a{2}(?:b(c)+)+$", "aab"},
        {"at the start", "^(a|b)+$", ""},
        {"a step before it that takes nothing", "^a(*FAIL)(b)+$", std::nullopt},
    };
    expectTexts(cases,
                [](const AnalysedPattern& pattern) { return textLeadingTo(pattern.tree().root, groupRepeatOf(pattern)); });
    const AnalysedPattern one("^(a)+$");
    const AnalysedPattern other("^(b)+$");
    EXPECT_EQ(textLeadingTo(one.tree().root, groupRepeatOf(other)), std::nullopt) << "a node of another tree leads nowhere";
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
