// The byte automaton's pieces and operations, judged by the texts they hold,
// the readable shortest member, and the state budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "byte_automaton.h"

namespace {

using A = ByteAutomaton;

// Sets one bit per byte of `members`, read as unsigned char so bytes above 0x7F land on 128 to
// 255; a byte written twice is simply set twice.
ByteSet bytesOf(const std::string& members)
{
    ByteSet set;
    for (unsigned char c : members) set.set(c);
    return set;
}

// Every byte at once, used below wherever a case needs "any one byte".
ByteSet allBytes()
{
    ByteSet set;
    set.set();
    return set;
}

// Texts in `in` must be accepted and texts in `out` refused; an empty `in` also states that the
// automaton holds nothing at all.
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
    // The out lists probe the near misses: a one-byte NUL for the empty text, "AB" for a
    // case-sensitive literal, "ab5" for a union that must not concatenate.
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
        // Ties emptiness to the case list, so "nothing" must be empty and every case that names a
        // member must not be.
        EXPECT_EQ(c.automaton.isEmpty(), c.in.empty()) << c.name;
    }
}

TEST(ByteAutomaton, EqualSetsComeOutMinimal)
{
    // (ab)* written two ways: the minimal automaton has the same size.
    const A once = A::star(A::literal("ab"));
    const A twice = A::unite(once, A::concat(A::literal("ab"), once));
    EXPECT_EQ(once.stateCount(), twice.stateCount());
    // One accepting state whose every byte leads back to itself.
    EXPECT_EQ(A::anyText().stateCount(), 1u);
    // Sizes of minimal automata, counting the state that holds nothing more.
    const A any = A::oneByte(allBytes());
    // Counts include the dead state: "ab" is start, after a, after ab, dead = 4; (ab)* is start,
    // after a, dead = 3; xab|yab is start, after x or y, after a, after b, dead = 5; the 300-byte
    // cap is lengths 0 to 300 plus dead = 302; the last case tracks which of the last three bytes
    // were 'a', 2^3 = 8.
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

// Every state's next state for every byte, and which states accept.
bool sameTables(const A& a, const A& b)
{
    if (a.stateCount() != b.stateCount()) return false;
    for (A::State s = 0; s < a.stateCount(); ++s) {
        if (a.isAccepting(s) != b.isAccepting(s)) return false;
        for (unsigned c = 0; c < 256; ++c) {
            if (a.next(s, static_cast<unsigned char>(c)) != b.next(s, static_cast<unsigned char>(c))) return false;
        }
    }
    return true;
}

TEST(ByteAutomaton, BytesShareAClassExactlyWhenEveryStateSendsThemAlike)
{
    const struct {
        const char* name;
        A automaton;
    } cases[] = {
        {"nothing", A::nothing()},
        {"digits", A::star(A::oneByte(bytesOf("0123456789")))},
        {"a literal", A::literal("ab")},
        {"a product", A::intersect(A::star(A::oneByte(bytesOf("abc"))), A::concat(A::anyText(), A::literal("b")))},
        {"a complement", A::complement(A::unite(A::literal("ab"), A::literal("AB")))},
        {"the same set twice", A::unite(A::oneByte(bytesOf("xy")), A::oneByte(bytesOf("yx")))},
    };
    for (const auto& c : cases) {
        const ByteClasses& classes = c.automaton.byteClasses();
        // Class numbers must rise with each class's lowest byte, so one partition always gets one
        // numbering.
        std::vector<unsigned char> lowest = classes.lowestBytes();
        EXPECT_TRUE(std::is_sorted(lowest.begin(), lowest.end())) << c.name << ": classes not numbered by their lowest byte";
        // The first pair of bytes the classes get wrong, if any.
        std::string wrong;
        // Tries each of the 32640 pairs x < y, stopping at the first pair where sharing a class
        // and being sent alike by every state disagree.
        for (unsigned x = 0; x < 256 && wrong.empty(); ++x) {
            for (unsigned y = x + 1; y < 256 && wrong.empty(); ++y) {
                bool alike = true;
                for (A::State s = 0; s < c.automaton.stateCount() && alike; ++s) {
                    alike = c.automaton.next(s, static_cast<unsigned char>(x)) == c.automaton.next(s, static_cast<unsigned char>(y));
                }
                const bool together = classes.classOf[x] == classes.classOf[y];
                if (together != alike) {
                    wrong = "bytes " + std::to_string(x) + " and " + std::to_string(y) + (together ? " share" : " do not share") +
                            " a class, but every state sends them " + (alike ? "alike" : "apart");
                }
            }
        }
        EXPECT_EQ(wrong, "") << c.name;
    }
}

TEST(ByteAutomaton, OneSetOneTableWhateverTheClassesGiven)
{
    // "ab" or "b": built from 256 columns, and from a table of four classes of
    // which two ('c' and the rest) every state treats alike.
    std::vector<A::State> bytes(4 * 256, 3);
    bytes['a'] = 1;
    bytes['b'] = 2;
    bytes[256 + 'b'] = 2;
    const A fromBytes = A::fromTable(bytes, {0, 0, 1, 0});
    ByteClasses four;
    four.count = 4;
    for (unsigned c = 0; c < 256; ++c) four.classOf[c] = 3;
    four.classOf['a'] = 0;
    four.classOf['b'] = 1;
    four.classOf['c'] = 2;
    // By class: a, b, c, the rest.
    const std::vector<A::State> byClass{1, 2, 3, 3, 3, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    const A fromClasses = A::fromClassTable(four, byClass, {0, 0, 1, 0});
    EXPECT_TRUE(sameTables(fromBytes, fromClasses));
    EXPECT_TRUE(fromBytes.byteClasses() == fromClasses.byteClasses());
    // Every state sends 'c' and the rest both to state 3, so the given four classes must merge to
    // three.
    EXPECT_EQ(fromClasses.byteClasses().count, 3u) << "'c' and the rest are one class";
    EXPECT_TRUE(sameTables(fromBytes, A::unite(A::literal("ab"), A::literal("b"))));
}

// Shorter texts win first; among one length the cases set the order: the lowercase 'a' beats all
// else, digits beat capitals and '-', '.' beats '-', '-' beats '@', printable beats a blank, a
// blank beats bytes above 0x7F, and the rest go by value ('\r' before 0x81).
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
    // Eleven bytes after the 'a' puts it 12th from the end, about 2^12 = 4096 states.
    for (int i = 0; i < 11; ++i) shortTail = A::concat(shortTail, A::oneByte(allBytes()));
    const A within = A::concat(lastAOnly, shortTail);
    EXPECT_LE(within.stateCount(), AUTOMATON_STATE_BUDGET);
    // "xa" plus eleven b's has its 'a' exactly 12th from the end; swapping that 'a' for 'b' must
    // be refused.
    EXPECT_TRUE(within.accepts("xa" + std::string(11, 'b')));
    EXPECT_FALSE(within.accepts("xb" + std::string(11, 'b')));
}

}  // namespace
