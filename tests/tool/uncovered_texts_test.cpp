// The automata of texts whose mail goes elsewhere: a table of entries and
// sender texts with the verdict each must get, and the entries' automaton,
// which is built by a scan of its own, checked against the same language
// written out with the plain set operations.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "address_graph.h"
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

// Σ* '@' G (D+ minus covered) (end | boundary Σ*), lines only, G being
// blanks and "(...)" comments without '(' or '@' inside; covered: a named domain or one below it, with
// or without a dot at the end (names that no public suffix lies under).
ByteAutomaton referenceEntries(const std::set<std::string>& domains)
{
    using A = ByteAutomaton;
    const A any = A::anyText();
    const A d = A::oneByte(~addressBoundaryBytes());
    ByteSet blanks;
    for (const unsigned char c : std::string(" \t\r\n\v\f")) blanks.set(c);
    const A comment = A::concat(A::concat(A::oneByte(only('(')), A::star(A::oneByte(~(only('(') | only(')') | only('@'))))), A::oneByte(only(')')));
    const A g = A::star(A::unite(A::oneByte(blanks), comment));
    A covered = A::nothing();
    for (const std::string& n : domains) {
        covered = A::unite(covered, caseless(n));
        covered = A::unite(covered, A::concat(A::concat(A::star(d), A::oneByte(only('.'))), caseless(n)));
    }
    covered = A::concat(covered, A::unite(A::emptyText(), A::oneByte(only('.'))));
    const A uncovered = A::minus(A::concat(d, A::star(d)), covered);
    const A after = A::unite(A::emptyText(), A::concat(A::oneByte(addressBoundaryBytes()), any));
    const A entries = A::concat(A::concat(A::concat(A::concat(any, A::oneByte(only('@'))), g), uncovered), after);
    const A lines = A::star(A::oneByte(~only('\n')));
    return A::intersect(entries, lines);
}

// The reference reads bytes one by one; the scan reads Shift_JIS, which
// agrees with it on ASCII texts (the table below has the double-byte rows).
TEST(UncoveredTexts, EntriesAgreeWithTheSetOperationsOnAscii)
{
    ByteSet ascii;
    for (unsigned c = 0; c < 0x80; ++c) ascii.set(c);
    const ByteAutomaton asciiTexts = ByteAutomaton::star(ByteAutomaton::oneByte(ascii));
    const std::set<std::string> sets[] = {
        {}, {"example.com"}, {"example.com", "partner.example.net"}, {"a.b", "b"}, {"ex.ex"}, {"aa.aa", "a.aaa"},
    };
    for (const std::set<std::string>& domains : sets) {
        const ByteAutomaton got = ByteAutomaton::intersect(uncoveredEntries(domains), asciiTexts);
        const ByteAutomaton want = ByteAutomaton::intersect(referenceEntries(domains), asciiTexts);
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
    const ByteAutomaton entries = uncoveredEntries({"example.com"});
    const ByteAutomaton kobe = uncoveredEntries({"kobe.jp", "city.kobe.jp"});
    const ByteAutomaton amazon = uncoveredEntries({"amazonaws.com"});
    const ByteAutomaton network = uncoveredEntries({}, {"[192.168.10.", "[10.0.0.1]"});
    const ByteAutomaton senders = uncoveredSenders({"taro@example.com", "jiro@example.org"});
    const struct {
        const char* name;
        std::string text;
        const ByteAutomaton& against;
        bool want;
    } cases[] = {
        {"the named domain", "bob@example.com", entries, false},
        {"in capitals", "BOB@EXAMPLE.COM", entries, false},
        {"a subdomain", "bob@tokyo.example.com", entries, false},
        {"a longer name", "bob@example.com.attacker.net", entries, true},
        {"glued in front", "bob@attackerexample.com", entries, true},
        {"a second address", "bob@example.com, evil@attacker.net", entries, true},
        {"hidden in a display name", "\"bob@example.com\" <evil@attacker.net>", entries, true},
        {"a display name that is an address", "\"evil@attacker.net\" <bob@example.com>", entries, true},
        {"no '@'", "attacker.net", entries, false},
        {"an empty domain", "bob@", entries, false},
        {"'%' routing stays with the named server", "bob%attacker.net@example.com", entries, false},
        {"two '@' in one address", "a@b@example.com", entries, true},
        {"a line feed splits entries", "bob@attacker.net\nx", entries, false},
        {"a carriage return at the end stays in the entry", "bob@attacker.net\r", entries, true},
        {"and ends the domain before it", "bob@example.com\r", entries, false},
        {"a dot only before the name", "bob@.example.com", entries, false},
        {"the root's dot at the end", "bob@example.com.", entries, false},
        {"two dots at the end", "bob@example.com..", entries, true},
        {"a dot alone", "bob@.", entries, true},
        {"a blank after the '@'", "evil@ attacker.net", entries, true},
        {"a tab after the '@'", "evil@\tattacker.net", entries, true},
        {"a comment after the '@'", "evil@(note)attacker.net", entries, true},
        {"a comment before the named domain", "bob@(note) example.com", entries, false},
        {"a semicolon ends a domain", "evil@attacker.net;x.example.com", entries, true},
        {"a comma ends a domain", "evil@attacker.net,x.example.com", entries, true},
        // Under "kobe.jp" every name is a public suffix ("*.kobe.jp"), but
        // "city.kobe.jp" ("!city.kobe.jp").
        {"the named owner", "a@kobe.jp", kobe, false},
        {"below a wildcard suffix inside it", "a@evil.chuo.kobe.jp", kobe, true},
        {"the wildcard suffix itself", "a@chuo.kobe.jp", kobe, true},
        {"below the exception, named", "a@www.city.kobe.jp", kobe, false},
        // Under "amazonaws.com" the list has "*.compute.amazonaws.com", two
        // labels down: a name below it belongs to someone else all the same.
        {"a name of the owner", "a@www.amazonaws.com", amazon, false},
        {"a suffix of the list below it", "a@s3.amazonaws.com", amazon, true},
        {"below a wildcard two labels down", "a@evil.x.compute.amazonaws.com", amazon, true},
        {"the wildcard's own names", "a@x.compute.amazonaws.com", amazon, true},
        {"beside the wildcard, the owner's", "a@compute.amazonaws.com", amazon, false},
        {"a network", "a@[192.168.10.25]", network, false},
        {"outside the network", "a@[192.168.11.25]", network, true},
        {"more after the literal", "a@[192.168.10.25].attacker.net", network, true},
        {"the one address", "a@[10.0.0.1]", network, false},
        {"another address", "a@[10.0.0.12]", network, true},
        {"the mailbox named", "Taro <taro@example.com>", senders, false},
        {"another mailbox at its domain", "hanako@example.com", senders, true},
        {"the mailbox at a subdomain", "jiro@mail.example.org", senders, false},
        {"another mailbox there", "saburo@mail.example.org", senders, true},
        {"a domain that only ends in the named one", "taro@attackerexample.com", senders, true},
        {"with the root's dot", "taro@example.com.", senders, false},
        {"in capitals", "TARO@EXAMPLE.COM", senders, false},
        {"a second mailbox after the named one", "taro@example.com <hanako@example.com>", senders, true},
        {"a NUL ends the window text", std::string("taro@example.com\0x@y", 20), senders, false},
        // Shift_JIS: a second byte 0x40 is no '@'; the full-width space
        // (0x81 0x40) is a blank; an '@' after a double-byte character is one.
        {"a full-width space in a display name", "\x8E\x52\x93\x63\x81\x40\x89\xD4\x8E\x71 <taro@example.com>",
         senders, false},
        {"a second byte 0x40 in a name", "\x83\x40\x83\x40 <taro@example.com>", senders, false},
        {"a full-width space ends a domain", "bob@example.com\x81\x40" "evil", entries, false},
        {"and what follows it is no domain of it", "evil@attacker.net\x81\x40" "x.example.com", entries, true},
        {"a full-width space after the '@'", "evil@\x81\x40" "attacker.net", entries, true},
        {"an '@' after a double-byte character", "\x95\x5C@attacker.net", entries, true},
        {"a second byte 0x40 before a named domain", "\x83\x40" "bob@example.com", entries, false},
    };
    for (const auto& c : cases) {
        const bool got = c.against.accepts(c.text);
        EXPECT_EQ(got, c.want) << c.name << ": \"" << c.text << "\": got " << got << ", want " << c.want;
    }
}

}  // namespace
