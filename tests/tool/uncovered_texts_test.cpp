// The automata of texts whose mail goes elsewhere: a table of entries and
// sender texts with the verdict each must get, and the entries' automaton,
// which is built by a scan of its own, checked against the same language
// written out with the plain set operations.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "named_domains.h"
#include "uncovered_texts.h"

namespace {

ByteSet only(unsigned char c)
{
    ByteSet b;
    b.set(c);
    return b;
}

ByteAutomaton caseless(const std::string& text)
{
    ByteAutomaton out = ByteAutomaton::emptyText();
    for (const char ch : text) {
        ByteSet b = only(static_cast<unsigned char>(ch));
        if (ch >= 'a' && ch <= 'z') b.set(static_cast<unsigned char>(ch - 'a' + 'A'));
        out = ByteAutomaton::concat(out, ByteAutomaton::oneByte(b));
    }
    return out;
}

// Σ* '@' (D+ minus covered) (end | boundary Σ*), lines only, not ending in CR;
// covered: a named domain or one below it, with or without a dot at the end.
ByteAutomaton referenceEntries(const std::set<std::string>& domains)
{
    using A = ByteAutomaton;
    const A any = A::anyText();
    const A d = A::oneByte(~addressBoundaryBytes());
    A covered = A::nothing();
    for (const std::string& n : domains) {
        covered = A::unite(covered, caseless(n));
        covered = A::unite(covered, A::concat(A::concat(A::star(d), A::oneByte(only('.'))), caseless(n)));
    }
    covered = A::concat(covered, A::unite(A::emptyText(), A::oneByte(only('.'))));
    const A uncovered = A::minus(A::concat(d, A::star(d)), covered);
    const A after = A::unite(A::emptyText(), A::concat(A::oneByte(addressBoundaryBytes()), any));
    const A entries = A::concat(A::concat(A::concat(any, A::oneByte(only('@'))), uncovered), after);
    const A lines = A::minus(A::star(A::oneByte(~only('\n'))), A::concat(any, A::oneByte(only('\r'))));
    return A::intersect(entries, lines);
}

TEST(UncoveredTexts, EntriesAgreeWithTheSetOperations)
{
    const std::set<std::string> sets[] = {
        {}, {"example.com"}, {"example.com", "partner.example.net"}, {"a.b", "b"}, {"ex.ex"}, {"aa.aa", "a.aaa"},
    };
    for (const std::set<std::string>& domains : sets) {
        const ByteAutomaton got = uncoveredEntries(domains);
        const ByteAutomaton want = referenceEntries(domains);
        std::string shown;
        for (const std::string& d : domains) shown += d + " ";
        const auto extra = ByteAutomaton::minus(got, want).shortestMember();
        const auto missing = ByteAutomaton::minus(want, got).shortestMember();
        EXPECT_FALSE(extra) << "{" << shown << "}: the scan takes \"" << extra.value_or("") << "\", the reference does not";
        EXPECT_FALSE(missing) << "{" << shown << "}: the scan leaves out \"" << missing.value_or("") << "\"";
    }
}

TEST(UncoveredTexts, Table)
{
    const std::set<std::string> named{"example.com"};
    const std::set<std::string> mailboxes{"taro@example.com", "jiro@.example.org"};
    const ByteAutomaton entries = uncoveredEntries(named);
    const ByteAutomaton senders = uncoveredSenders(mailboxes, {"example.net"});
    const struct {
        const char* name;
        std::string text;
        bool entry;  // true: an entry against `named`; false: a sender text against `mailboxes`
        bool want;
    } cases[] = {
        {"the named domain", "bob@example.com", true, false},
        {"in capitals", "BOB@EXAMPLE.COM", true, false},
        {"a subdomain", "bob@tokyo.example.com", true, false},
        {"a longer name", "bob@example.com.attacker.net", true, true},
        {"glued in front", "bob@attackerexample.com", true, true},
        {"a second address", "bob@example.com, evil@attacker.net", true, true},
        {"hidden in a display name", "\"bob@example.com\" <evil@attacker.net>", true, true},
        {"a display name that is an address", "\"evil@attacker.net\" <bob@example.com>", true, true},
        {"no '@'", "attacker.net", true, false},
        {"an empty domain", "bob@", true, false},
        {"'%' routing stays with the named server", "bob%attacker.net@example.com", true, false},
        {"two '@' in one address", "a@b@example.com", true, true},
        {"a line feed splits entries", "bob@attacker.net\nx", true, false},
        {"the carriage return at the end is dropped", "bob@attacker.net\r", true, false},
        {"a dot only before the name", "bob@.example.com", true, false},
        {"the root's dot at the end", "bob@example.com.", true, false},
        {"two dots at the end", "bob@example.com..", true, true},
        {"a dot alone", "bob@.", true, true},
        {"the mailbox named", "Taro <taro@example.com>", false, false},
        {"another mailbox at its domain", "hanako@example.com", false, true},
        {"a mailbox at a subdomain, written with a dot", "jiro@mail.example.org", false, false},
        {"or at the domain itself", "jiro@example.org", false, false},
        {"another mailbox there", "saburo@mail.example.org", false, true},
        {"any mailbox of a named domain", "x@example.net", false, false},
        {"with the root's dot", "x@example.net.", false, false},
        {"a second mailbox after the named one", "taro@example.com <hanako@example.com>", false, true},
        {"a NUL ends the window text", std::string("taro@example.com\0x@y", 20), false, false},
    };
    for (const auto& c : cases) {
        const bool got = (c.entry ? entries : senders).accepts(c.text);
        EXPECT_EQ(got, c.want) << c.name << ": \"" << c.text << "\": got " << got << ", want " << c.want;
    }
}

}  // namespace
