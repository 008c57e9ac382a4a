// The byte automaton's pieces and operations, judged by the texts they hold,
// the readable shortest member, and the state budget.
#include <gtest/gtest.h>

#include "byte_automaton.h"

namespace {

using A = ByteAutomaton;

ByteSet bytesOf(const std::string& members)
{
    ByteSet set;
    for (unsigned char c : members) set.set(c);
    return set;
}

ByteSet allBytes()
{
    ByteSet set;
    set.set();
    return set;
}

struct MembershipCase {
    const char* name;
    A automaton;
    std::vector<std::string> in;
    std::vector<std::string> out;
};

TEST(ByteAutomaton, Membership)
{
    const A digits = A::oneByte(bytesOf("0123456789"));
    const A ab = A::literal("ab");
    const MembershipCase cases[] = {
        {"nothing", A::nothing(), {}, {"", "a"}},
        {"empty text", A::emptyText(), {""}, {"a", std::string(1, '\0')}},
        {"any text", A::anyText(), {"", "a", std::string("\0\xFF", 2)}, {}},
        {"one byte", digits, {"0", "9"}, {"", "a", "00"}},
        {"literal", ab, {"ab"}, {"", "a", "abc", "ba", "AB"}},
        {"concat", A::concat(ab, digits), {"ab1"}, {"ab", "1", "ab12"}},
        {"star", A::star(ab), {"", "ab", "abab"}, {"a", "aba", "ba"}},
        {"star of a star holds the empty text once", A::star(A::star(digits)), {"", "1", "123"}, {"a"}},
        {"union", A::unite(ab, digits), {"ab", "5"}, {"ab5", ""}},
        {"intersection", A::intersect(A::star(A::oneByte(bytesOf("ab"))), A::concat(A::anyText(), A::literal("b"))),
         {"b", "aab"}, {"", "a", "abc"}},
        {"complement", A::complement(ab), {"", "a", "abc"}, {"ab"}},
        {"minus", A::minus(A::star(digits), A::literal("12")), {"", "1", "123"}, {"12", "a"}},
        {"up to length", A::upToLength(A::star(digits), 2), {"", "1", "12"}, {"123"}},
        {"bytes above 0x7F", A::literal("\x82\xA0"), {"\x82\xA0"}, {"\x82", "\xA0"}},
    };
    for (const MembershipCase& c : cases) {
        for (const std::string& text : c.in) EXPECT_TRUE(c.automaton.accepts(text)) << c.name << ": should hold \"" << text << "\"";
        for (const std::string& text : c.out) {
            EXPECT_FALSE(c.automaton.accepts(text)) << c.name << ": should not hold \"" << text << "\"";
        }
        EXPECT_EQ(c.automaton.isEmpty(), c.in.empty()) << c.name;
    }
}

TEST(ByteAutomaton, EqualSetsComeOutMinimal)
{
    // (ab)* written two ways: the minimal automaton has the same size.
    const A once = A::star(A::literal("ab"));
    const A twice = A::unite(once, A::concat(A::literal("ab"), once));
    EXPECT_EQ(once.stateCount(), twice.stateCount());
    EXPECT_EQ(A::anyText().stateCount(), 1u);
    // Sizes of minimal automata, counting the state that holds nothing more.
    const A any = A::oneByte(allBytes());
    const struct {
        const char* name;
        A automaton;
        std::size_t states;
    } sizes[] = {
        {"ab", A::literal("ab"), 4},
        {"(ab)*", once, 3},
        {"xab|yab: the two ways meet after their first byte", A::unite(A::literal("xab"), A::literal("yab")), 5},
        {"up to 300 bytes: a chain of 301 states and the end", A::upToLength(A::anyText(), 300), 302},
        {"an a three bytes from the end: one state per last three bytes' a or not",
         A::concat(A::concat(A::anyText(), A::literal("a")), A::concat(any, any)), 8},
    };
    for (const auto& c : sizes) EXPECT_EQ(c.automaton.stateCount(), c.states) << c.name;
}

TEST(ByteAutomaton, ShortestMemberIsTheMostReadable)
{
    struct Case {
        const char* name;
        A automaton;
        std::optional<std::string> want;
    };
    const Case cases[] = {
        {"nothing has no member", A::nothing(), std::nullopt},
        {"the empty text", A::anyText(), std::string()},
        {"any byte: a letter", A::oneByte(allBytes()), std::string("a")},
        {"digit before dash and capital", A::oneByte(bytesOf("Z-5")), std::string("5")},
        {"dot before dash", A::oneByte(bytesOf("-.")), std::string(".")},
        {"dash before other punctuation", A::oneByte(bytesOf("@-")), std::string("-")},
        {"printable before a blank", A::oneByte(bytesOf(" ~")), std::string("~")},
        {"blank before bytes beyond ASCII", A::oneByte(bytesOf("\x81 ")), std::string(" ")},
        {"the rest by value", A::oneByte(bytesOf("\x81\r")), std::string("\r")},
        {"shortest first, then readable",
         A::unite(A::literal("zz"), A::concat(A::oneByte(bytesOf("AB")), A::anyText())), std::string("A")},
        {"readable byte by byte", A::concat(A::oneByte(bytesOf("xZ")), A::oneByte(bytesOf("@b"))), std::string("xb")},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> got = c.automaton.shortestMember();
        EXPECT_EQ(got, c.want) << c.name << ": got " << (got ? "\"" + *got + "\"" : "none");
    }
}

TEST(ByteAutomaton, ConstructionStopsAtTheBudget)
{
    // Texts whose 16th byte from the end is 'a': a deterministic automaton
    // needs 2^16 states, more than the budget.
    A tail = A::emptyText();
    for (int i = 0; i < 15; ++i) tail = A::concat(tail, A::oneByte(allBytes()));
    const A lastAOnly = A::concat(A::anyText(), A::literal("a"));
    EXPECT_THROW(A::concat(lastAOnly, tail), AutomatonOverBudget);
    // Twelve bytes back stays within it.
    A shortTail = A::emptyText();
    for (int i = 0; i < 11; ++i) shortTail = A::concat(shortTail, A::oneByte(allBytes()));
    const A within = A::concat(lastAOnly, shortTail);
    EXPECT_LE(within.stateCount(), AUTOMATON_STATE_BUDGET);
    EXPECT_TRUE(within.accepts("xa" + std::string(11, 'b')));
    EXPECT_FALSE(within.accepts("xb" + std::string(11, 'b')));
}

}  // namespace
