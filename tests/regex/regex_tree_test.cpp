// The pattern tree: its shape where callers walk it (literal bytes after an
// '@', groups, repeats), the byte sets the traits and flags give, and what it
// marks as not followed.
#include <gtest/gtest.h>

#include "analysed_pattern.h"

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
        const AnalysedPattern analysed(c.pattern);
        const PatternTree& tree = analysed.tree();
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
        const AnalysedPattern analysed(c.pattern);
        const PatternTree& tree = analysed.tree();
        ASSERT_TRUE(tree.parsed) << c.pattern;
        const RegexNode* node = &tree.root;
        while (node->kind != RegexNode::Kind::Bytes && !node->children.empty()) node = &node->children.back();
        ASSERT_EQ(node->kind, RegexNode::Kind::Bytes) << c.pattern;
        for (unsigned char b : c.in) EXPECT_TRUE(node->bytes.test(b)) << c.pattern << ": byte " << int(b) << " missing";
        for (unsigned char b : c.out) EXPECT_FALSE(node->bytes.test(b)) << c.pattern << ": byte " << int(b) << " taken";
    }
    const AnalysedPattern analysedControls("\\e\\a");
    const PatternTree& controls = analysedControls.tree();
    ASSERT_EQ(controls.root.children.size(), 2u);
    EXPECT_EQ(controls.root.children[0].written, 27);
    EXPECT_EQ(controls.root.children[1].written, 7);
}

TEST(RegexTree, LiteralDomainAfterTheAt)
{
    // What the domain check reads: the literal bytes after '@', with (?i)
    // widening each to its case pair but keeping the written byte.
    const AnalysedPattern analysed("(?i)^[^@]+@Example\\.COM$");
    const PatternTree& tree = analysed.tree();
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

// Every Bytes node in pattern order.
void collectBytes(const RegexNode& node, std::vector<const RegexNode*>& out)
{
    if (node.kind == RegexNode::Kind::Bytes) out.push_back(&node);
    for (const RegexNode& child : node.children) collectBytes(child, out);
}

// How the steps were written, for the hints that speak of the writing: the
// offsets of the unescaped dots, and of the classes written as members with
// their lengths ("3+2": two bytes at offset 3), in pattern order. Text that
// is no step (a comment, \Q...\E, a set's own dot) has no mark.
TEST(RegexTree, WrittenDotsAndClasses)
{
    struct Case {
        const char* pattern;
        std::vector<std::size_t> dots;
        std::vector<std::string> classes;
    };
    const Case cases[] = {
        {"^a@b.c$", {4}, {}},
        {"a.b.c", {1, 3}, {}},
        {"\\Qexample.com\\E", {}, {}},
        {"^a$(?#old.example)", {}, {}},
        {"(?x) ^a$ # old.example", {}, {}},
        {"(?x)^[^@\\s]+@example\\.com$ # not \\w", {}, {}},
        {"[.]\\.\\C", {}, {}},
        {"(?-s).", {5}, {}},
        {"\\w", {}, {"0+2"}},
        {"[\\w.-]", {}, {"1+2"}},
        {"[a[:alpha:]\\d]", {}, {"2+9", "11+2"}},
        {"\\p{alnum}\\pW", {}, {"0+9", "9+3"}},
        {"(?=\\w)a", {}, {"3+2"}},  // inside a look-around too
        // Negated forms are no members.
        {"\\W\\P{alpha}[^\\w][[:^alpha:]]", {}, {}},
        // \v is a control escape that the traits also read as a class.
        {"\\v", {}, {}},
    };
    for (const Case& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        const PatternTree& tree = analysed.tree();
        ASSERT_TRUE(tree.parsed) << c.pattern << ": " << tree.error;
        ASSERT_NE(tree.root.kind, RegexNode::Kind::Unsupported) << c.pattern << ": " << tree.root.why;
        std::vector<const RegexNode*> steps;
        collectBytes(tree.root, steps);
        std::vector<std::size_t> dots;
        std::vector<std::string> classes;
        for (const RegexNode* step : steps) {
            if (step->dot) dots.push_back(step->offset);
            for (const ClassMember& m : step->classes) {
                classes.push_back(std::to_string(m.offset) + "+" + std::to_string(m.length));
            }
        }
        EXPECT_EQ(dots, c.dots) << c.pattern;
        EXPECT_EQ(classes, c.classes) << c.pattern;
    }
}

// A class member's bytes are what the engine matches with that class alone
// under the flags in force where it is written: (?i) before it, not (?i)
// after it or in a group closed before it.
TEST(RegexTree, ClassMemberBytesAreTheEngines)
{
    struct Case {
        const char* pattern;
        bool icase;  // at every class of the pattern
    };
    const Case cases[] = {
        {"[[:lower:]]", false},     {"(?i)[[:lower:]]", true}, {"[[:upper:]](?i)x", false},
        {"(?i:x)[[:alpha:]]", false}, {"(?i:[[:alpha:]])", true}, {"\\pL", false},
        {"(?i)\\p{upper}", true},   {"[[:graph:]]", false},     {"\\s\\w", false},
    };
    for (const Case& c : cases) {
        const std::string pattern = c.pattern;
        const AnalysedPattern analysed(pattern);
        const PatternTree& tree = analysed.tree();
        std::vector<const RegexNode*> steps;
        collectBytes(tree.root, steps);
        bool any = false;
        for (const RegexNode* step : steps) {
            for (const ClassMember& m : step->classes) {
                any = true;
                std::string alone = pattern.substr(m.offset, m.length);
                if (alone[0] == '[') alone = "[" + alone + "]";
                const auto probe = compilePattern((c.icase ? "(?i)" : "") + alone);
                for (int b = 0; b < 256; ++b) {
                    const char byte = static_cast<char>(b);
                    EXPECT_EQ(m.bytes.test(b), searchPattern(*probe, &byte, &byte + 1).found())
                        << pattern << ": class " << alone << " on byte " << b;
                }
            }
        }
        EXPECT_TRUE(any) << pattern << ": no class recorded";
    }
}

// The text of every node of one kind, in pre-order.
void collectWritten(const std::string& pattern, const RegexNode& node, RegexNode::Kind kind,
                    std::vector<std::string>& out)
{
    if (node.kind == kind) out.push_back(writtenText(pattern, node));
    for (const RegexNode& child : node.children) collectWritten(pattern, child, kind, out);
}

// Where each node stands in the pattern, as the advice quotes it: a repeat
// with its quantifier (however its body is written), alternatives up to
// the group's ')', a group with its parentheses, a byte of \Q...\E alone.
TEST(RegexTree, Spans)
{
    using K = RegexNode::Kind;
    struct Case {
        const char* pattern;
        K kind;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"^([a-z0-9]+[._-]?)+@example\\.com$", K::Repeat, {"([a-z0-9]+[._-]?)+", "[a-z0-9]+", "[._-]?"}},
        {"\\x41+\\p{L}{2,3}\\cJ*", K::Repeat, {"\\x41+", "\\p{L}{2,3}", "\\cJ*"}},
        {"[[:alpha:]]*[]a]*?[^]]++", K::Repeat, {"[[:alpha:]]*", "[]a]*?", "[^]]++"}},
        {"a{2,5}?+", K::Group, {"a{2,5}?+"}},
        {"(?x) a + # c", K::Repeat, {"a +"}},
        {"\\Qa.b\\E*", K::Bytes, {"a", ".", "b"}},
        {"\\Qa.b\\E*", K::Repeat, {"b\\E*"}},
        {"(\\w|\\d)+@x", K::Alternate, {"\\w|\\d"}},
        {"a|bc|", K::Alternate, {"a|bc|"}},
        {"a|bc|", K::Concat, {"bc", ""}},
        {"(?:a|bc)(d)(?i)", K::Group, {"(?:a|bc)", "(d)", "(?i)"}},
        {"(?:a|b[)]c)", K::Alternate, {"a|b[)]c"}},
        {"(a)(?=b)c\\1", K::Unsupported, {"(?=b)", "\\1"}},
        {"(?x)a* b", K::Repeat, {"a*"}},
    };
    for (const Case& c : cases) {
        const AnalysedPattern analysed(c.pattern);
        ASSERT_TRUE(analysed.tree().parsed) << c.pattern;
        std::vector<std::string> got;
        collectWritten(c.pattern, analysed.tree().root, c.kind, got);
        EXPECT_EQ(got, c.want) << c.pattern << ": got " << testing::PrintToString(got) << ", want "
                               << testing::PrintToString(c.want);
    }
}

TEST(RegexTree, DoesNotCompile)
{
    for (const char* pattern : {"(", "a**", "[z-a]", "*a", "(?<=a+)b"}) {
        const AnalysedPattern analysed(pattern);
        const PatternTree& tree = analysed.tree();
        EXPECT_FALSE(tree.parsed) << pattern;
        EXPECT_FALSE(tree.error.empty()) << pattern;
    }
}

TEST(RegexTree, FirstUnsupported)
{
    const AnalysedPattern analysed("^a(?=b)(c)\\1");
    const PatternTree& tree = analysed.tree();
    const RegexNode* first = firstUnsupported(tree.root);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->offset, 2u);
    EXPECT_TRUE(first->zeroWidth);
    EXPECT_NE(first->why.find("look-ahead"), std::string::npos) << first->why;
    EXPECT_EQ(firstUnsupported(AnalysedPattern("^a+$").tree().root), nullptr);
}

}  // namespace
