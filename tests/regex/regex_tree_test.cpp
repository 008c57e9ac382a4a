// The pattern tree: its shape where callers walk it (literal bytes after an
// '@', groups, repeats), the byte sets the traits and flags give, and what it
// marks as not followed.
#include <gtest/gtest.h>

#include "regex_tree.h"

namespace {

// The tree in a short written form: L'x' a literal, S{n} a set of n bytes,
// (...) concatenation, [a|b] alternation, R{min,max} a repeat, G(...) a
// group, A an assertion, ACCEPT, FAIL, U an unsupported node.
std::string shape(const RegexNode& node)
{
    std::string out;
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        if (node.literal) return std::string("L'") + static_cast<char>(node.written) + "'";
        return "S{" + std::to_string(node.bytes.count()) + "}";
    case RegexNode::Kind::Concat:
        out = "(";
        for (std::size_t i = 0; i < node.children.size(); ++i) out += (i ? " " : "") + shape(node.children[i]);
        return out + ")";
    case RegexNode::Kind::Alternate:
        out = "[";
        for (std::size_t i = 0; i < node.children.size(); ++i) out += (i ? "|" : "") + shape(node.children[i]);
        return out + "]";
    case RegexNode::Kind::Repeat: {
        const std::string max = node.max == REPEAT_NO_LIMIT ? "" : std::to_string(node.max);
        const char* mode = node.mode == RegexNode::RepeatMode::Lazy ? "?" : node.mode == RegexNode::RepeatMode::Possessive ? "+" : "";
        return "R{" + std::to_string(node.min) + "," + max + "}" + mode + shape(node.children[0]);
    }
    case RegexNode::Kind::Group:
        return std::string(node.atomic ? "G>" : node.capturing ? "G" : "G:") + (node.name.empty() ? "" : "<" + node.name + ">") +
               shape(node.children[0]);
    case RegexNode::Kind::Assert:
        return "A" + std::to_string(static_cast<int>(node.assertion));
    case RegexNode::Kind::Accept:
        return "ACCEPT";
    case RegexNode::Kind::Fail:
        return "FAIL";
    case RegexNode::Kind::Unsupported:
        return "U";
    }
    return "?";
}

TEST(RegexTree, Shape)
{
    struct Case {
        const char* pattern;
        const char* want;
    };
    const Case cases[] = {
        {"ab", "(L'a' L'b')"},
        {"ab*", "(L'a' R{0,}L'b')"},                     // a repeat takes the last byte only
        {"a|b|", "[L'a'|L'b'|()]"},
        {"(?:a)(b)(?<n>c)(?>d)", "(G:L'a' GL'b' G<n>L'c' G>L'd')"},
        {"a{2,3}?b{2}+c{1,}", "(R{2,3}?L'a' R{2,2}+L'b' R{1,}L'c')"},
        {"a{,2}", "(L'a' L'{' L',' L'2' L'}')"},      // not a count: literal bytes
        {"a{ 2 , 3 }", "R{2,3}L'a'"},
        {"\\x41\\0101\\cJ", "(L'A' L'A' L'\n')"},
        {"\\Qa.b\\E*", "(L'a' L'.' R{0,}L'b')"},
        {"a(?#note)*", "R{0,}L'a'"},                     // the comment leaves no trace
        {"(?x) a b # c\n d", "(G:() L'a' L'b' L'd')"},
        {"(?x)a [ ] b", "(G:() L'a' S{1} L'b')"},       // in a set the blank counts
        {"^a$\\A\\z\\Z\\b\\B", "(A0 L'a' A1 A0 A1 A2 A3 A4)"},
        {"a(*ACCEPT)b(*FAIL)(*F)(?!)", "(L'a' ACCEPT L'b' FAIL FAIL FAIL)"},
        {"(?=a)(?<!b)(a)\\1\\g1(?1)(?(1)a|b)(*SKIP)", "(U U GL'a' U U U U U)"},
        {"\\K", "()"},
    };
    for (const Case& c : cases) {
        const PatternTree tree = parsePatternTree(c.pattern);
        ASSERT_TRUE(tree.parsed) << c.pattern << ": " << tree.error;
        EXPECT_EQ(shape(tree.root), c.want) << c.pattern;
    }
}

TEST(RegexTree, ByteSets)
{
    struct Case {
        const char* pattern;  // one construct that takes one byte
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"a", "a", "Ab\xE0"},
        {"(?i)a", "aA", "b"},
        {"(?i)(?-i)a", "a", "A"},
        {"[a-c]", "abc", "dA-"},
        {"(?i)[a-c]", "abcABC", "d"},
        {"[^a-c]", "dA-\n\x81", "abc"},
        {"[]a]", "]a", "b"},
        {"[a-]", "a-", "b"},
        {"[\\d]", "0123456789", "a"},
        {"[[:upper:]]", "AZ", "az"},
        {"(?i)[[:upper:]]", "AZaz", "0"},
        {"[^\\S]", " \t\r\n", "a"},
        {"\\w", "az09_AZ", " -@."},
        {".", std::string("a\n\r\0\xFF", 5), ""},
        {"(?-s).", "a\xFF", "\n\r\f"},
        {"[\\x{41}-\\x43]", "ABC", "D"},
        {"\\e\\a", "", ""},  // two bytes: see the check below
    };
    for (const Case& c : cases) {
        const PatternTree tree = parsePatternTree(c.pattern);
        ASSERT_TRUE(tree.parsed) << c.pattern;
        const RegexNode* node = &tree.root;
        while (node->kind != RegexNode::Kind::Bytes && !node->children.empty()) node = &node->children.back();
        ASSERT_EQ(node->kind, RegexNode::Kind::Bytes) << c.pattern;
        for (unsigned char b : c.in) EXPECT_TRUE(node->bytes.test(b)) << c.pattern << ": byte " << int(b) << " missing";
        for (unsigned char b : c.out) EXPECT_FALSE(node->bytes.test(b)) << c.pattern << ": byte " << int(b) << " taken";
    }
    const PatternTree controls = parsePatternTree("\\e\\a");
    ASSERT_EQ(controls.root.children.size(), 2u);
    EXPECT_EQ(controls.root.children[0].written, 27);
    EXPECT_EQ(controls.root.children[1].written, 7);
}

TEST(RegexTree, LiteralDomainAfterTheAt)
{
    // What the domain check reads: the literal bytes after '@', with (?i)
    // widening each to its case pair but keeping the written byte.
    const PatternTree tree = parsePatternTree("(?i)^[^@]+@Example\\.COM$");
    ASSERT_TRUE(tree.parsed);
    std::string written;
    bool afterAt = false;
    for (const RegexNode& node : tree.root.children) {
        if (node.kind == RegexNode::Kind::Bytes && node.literal && node.written == '@') {
            afterAt = true;
            continue;
        }
        if (afterAt && node.kind == RegexNode::Kind::Bytes && node.literal) {
            written.push_back(static_cast<char>(node.written));
            EXPECT_EQ(node.bytes.count(), node.written == '.' ? 1u : 2u) << "byte " << node.written;
        }
    }
    EXPECT_EQ(written, "Example.COM");
}

TEST(RegexTree, DoesNotCompile)
{
    for (const char* pattern : {"(", "a**", "[z-a]", "*a", "(?<=a+)b"}) {
        const PatternTree tree = parsePatternTree(pattern);
        EXPECT_FALSE(tree.parsed) << pattern;
        EXPECT_FALSE(tree.error.empty()) << pattern;
    }
}

TEST(RegexTree, FirstUnsupported)
{
    const PatternTree tree = parsePatternTree("^a(?=b)(c)\\1");
    const RegexNode* first = firstUnsupported(tree.root);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->offset, 2u);
    EXPECT_TRUE(first->zeroWidth);
    EXPECT_NE(first->why.find("look-ahead"), std::string::npos) << first->why;
    EXPECT_EQ(firstUnsupported(parsePatternTree("^a+$").root), nullptr);
}

}  // namespace
