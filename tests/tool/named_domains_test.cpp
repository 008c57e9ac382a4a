// What a pattern names, read from its search automaton at the owner's level:
// the registrable domains its domains end in where that set is finite,
// whatever its size, the networks its address literals fix, and for a
// section the mailboxes whose local part is finite.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "analysed_pattern.h"
#include "named_domains.h"

namespace {

std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

NamedPlaces read(const std::string& pattern, bool senders)
{
    const AnalysedPattern analysed(pattern);
    EXPECT_TRUE(analysed.tree().parsed) << pattern << ": " << analysed.tree().error;
    return namedPlaces(analysed.searchAutomaton().texts, analysed.tree().root, senders);
}

TEST(NamedPlaces, Recipients)
{
    const struct {
        const char* pattern;
        const char* domains;   // all named places, space-separated
    } cases[] = {
        {"^[^@\\s]+@example\\.com$", "example.com"},
        {"^(bob|alice)@example\\.com$", "example.com"},
        {"^[^@\\s]+@(example\\.com|partner\\.example\\.net)$", "example.com example.net"},
        {"^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "example.com"},
        {"^[^@\\s]+@[a-z]+\\.example\\.com$", "example.com"},
        {"(?i)^[^@\\s]+@EXAMPLE\\.COM$", "example.com"},
        {"^[^@\\s]+@[Ee][Xx]ample\\.com$", "example.com"},
        {"^[^@\\s]+@EXAMPLE\\.COM$", "example.com"},  // names are compared in lower case
        // Every member of a finite set is named; an open registrable label names nothing.
        {"^[^@\\s]+@example[12]?\\.co\\.jp$", "example.co.jp example1.co.jp example2.co.jp"},
        {"^[^@\\s]+@example[-_]group\\.co\\.jp$", "example-group.co.jp example_group.co.jp"},
        {"^(a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t)@(d1|d2|d3)\\.(co\\.jp|com|net|org|ne\\.jp)$",
         "d1.co.jp d1.com d1.ne.jp d1.net d1.org d2.co.jp d2.com d2.ne.jp d2.net d2.org d3.co.jp d3.com d3.ne.jp "
         "d3.net d3.org"},
        {"^[^@\\s]+@[a-z]+\\.com$", ""},
        {"^[^@\\s]+@example[0-9]*\\.com$", ""},
        {"^[^@\\s]+@.*example\\.com$", ""},
        {"^[^@\\s]+@[^@\\s]+$", ""},
        // Every '@' of a reading counts, not only the last one.
        {"^(?:[^@\\s,]+@(?:example\\.com|partner\\.co\\.jp),\\s?){0,30}[^@\\s,]+@example\\.com$",
         "example.com partner.co.jp"},
        // Where the pattern stops shaping the domain, the domain read is the one it wrote.
        {"^bob@example\\.com.*$", "example.com"},
        {"bob@example\\.com", "example.com"},
        {"^[^@\\s]+@example\\.com(\\.[a-z.]+)?$", "example.com"},
        {"^[^@\\s]+@example\\.[a-z]+$", ""},
        // The list of public suffixes, wildcards, exceptions and internationalised
        // names (in punycode, or in Shift_JIS: "山口" is 0x8E 0x52 0x8C 0xFB).
        {"^[^@\\s]+@[a-z]+\\.co\\.jp$", ""},
        {"^[^@\\s]+@(github\\.io|example\\.jp)$", "example.jp"},
        {"^[^@\\s]+@[a-z0-9.-]+\\.kobe\\.jp$", ""},
        {"^[^@\\s]+@([a-z]+\\.)?city\\.kobe\\.jp$", "city.kobe.jp"},
        {"^[^@\\s]+@evil\\.chuo\\.kobe\\.jp$", "evil.chuo.kobe.jp"},
        {"^[^@\\s]+@[a-z0-9-]+\\.xn--1lqs71d\\.jp$", ""},
        {"^[^@\\s]+@[a-z0-9-]+\\.\x8E\x52\x8C\xFB\\.jp$", ""},
        {"^[^@\\s]+@example\\.\x8E\x52\x8C\xFB\\.jp$", "example.\x8E\x52\x8C\xFB.jp"},
        {"^[^@\\s]+@mail\\.example\\.com$", "example.com"},
        // The root's dot at the end of a domain is no label of it.
        {"^[^@\\s]+@example\\.com\\.$", "example.com"},
        {"^[^@\\s]+@mail\\.example\\.co\\.jp\\.$", "example.co.jp"},
        {"^[^@\\s]+@[a-z]+\\.co\\.jp\\.$", ""},
        // Address literals, read from the left.
        {"^[^@\\s]+@\\[192\\.168\\.10\\.[0-9]{1,3}\\]$", "[192.168.10."},
        {"^[^@\\s]+@\\[(192\\.168\\.1\\.1|10\\.0\\.0\\.1)\\]$", "[10.0.0.1] [192.168.1.1]"},
        {"^[^@\\s]+@\\[[0-9]{1,3}\\.168\\.1\\.1\\]$", ""},
        // Blanks and comments after the '@' come before the domain.
        {"^[^@\\s]+@\\s*example\\.com$", "example.com"},
        {"^[^@\\s]+@\\(x\\)example\\.com$", "example.com"},
        {"^[^@\\s]+@\\texample\\.com$", "example.com"},
        // An '@' inside that comment starts an address of its own.
        {"^[^@\\s]+@\\(x@y\\)example\\.com$", ""},
        // An address literal is one only where the address ends after it.
        {"^[^@\\s]+@\\[10\\.0\\.0\\.1\\]\\.evil\\.com$", ""},
        // Open labels before a name the list has rules below: the owner is
        // the name above them all, which those rules leave registrable.
        {"^[^@\\s]+@[a-z0-9-]+\\.amazonaws\\.com$", "amazonaws.com"},
        {"^.*$", ""},
        {"^[a-z]+$", ""},
    };
    for (const auto& c : cases) {
        const NamedPlaces got = read(c.pattern, false);
        std::set<std::string> all = got.domains;
        all.insert(got.networks.begin(), got.networks.end());
        EXPECT_FALSE(got.overBudget) << c.pattern;
        EXPECT_EQ(joined(all), c.domains) << c.pattern;
    }
}

TEST(NamedPlaces, Senders)
{
    const struct {
        const char* pattern;
        const char* mailboxes;
        const char* openLocal;  // domains at which the local part is open
    } cases[] = {
        {"^taro@example\\.com$", "taro@example.com", ""},
        {"^(taro|jiro)@example\\.com$", "jiro@example.com taro@example.com", ""},
        {"^taro@[a-z]+\\.example\\.com$", "taro@example.com", ""},
        {"^(taro@example\\.com|\"?Taro Yamada\"? <taro@example\\.com>)$", "taro@example.com", ""},
        {"^taro[a-z.]*@example\\.com$", "", "example.com"},
        {"^[^@\\s]+@example\\.com$", "", "example.com"},
        {"taro@example\\.com", "", "example.com"},
        {"^Taro@Example\\.com$", "taro@example.com", ""},
    };
    for (const auto& c : cases) {
        const NamedPlaces got = read(c.pattern, true);
        EXPECT_EQ(joined(got.mailboxes), c.mailboxes) << c.pattern;
        EXPECT_EQ(joined(got.openLocalDomains), c.openLocal) << c.pattern;
    }
}

TEST(NamedPlaces, MentionedTextsAreTheDomainLikeLiterals)
{
    EXPECT_EQ(joined(read("^.*example\\.com.*$", false).mentioned), "example.com");
    EXPECT_EQ(joined(read("^taro@example\\.com\\.?$|^x\\.co\\.jp$", false).mentioned), "example.com x.co.jp");
}

TEST(NamedPlaces, ManyNamesAreAllNamed)
{
    std::string alternatives;
    for (int i = 0; i < 300; ++i) alternatives += (i ? "|" : "") + std::string("partner") + std::to_string(i) + "\\.co\\.jp";
    const NamedPlaces got = read("^[^@\\s]+@(" + alternatives + ")$", false);
    EXPECT_EQ(got.domains.size(), 300u);
    EXPECT_EQ(got.domains.count("partner299.co.jp"), 1u);
}

}  // namespace
