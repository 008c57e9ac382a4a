// Where a pattern's mail can go: the attacker's lines each get a finding whose
// example the engine confirms, and the tight forms that offices write get
// none. The example's text is checked on the engine here once more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint_words.h"
#include "mail_reach.h"

namespace {

// Case pairs a pattern with how it is read and the finding kinds it must produce, in order; an
// empty kinds list demands that mailReach find nothing, which the clean-form tests rely on.
struct Case {
    const char* name;
    std::string pattern;
    // True reads the pattern as a recipient entry, false as a section name over sender texts; in
    // these tables the entries yield "any-domain" or "other-domain" and the section names
    // "other-sender".
    bool address;
    std::vector<std::string> kinds;  // of the findings, in order
};

// expectFindings checks the count and kinds of mailReach's findings and that each names this
// pattern and this reading. For each analysed finding it also checks that the example matches on
// the engine, that it lacks an '@' exactly when the words say it holds no address, and that it
// appears quoted in those words.
void expectFindings(const Case& c)
{
    // The result is dereferenced without a check, so each case's pattern has to compile.
    const std::unique_ptr<const Pattern> compiled = compilePattern(c.pattern);
    // The analysis and the confirmation below share one compiled pattern, so the example is tried
    // on the very pattern whose reach was analysed.
    const std::vector<ReachFinding> got = mailReach(AnalysedPattern(c.pattern, *compiled), c.address);
    // shown lists every finding as "[kind] words", so a failure prints all of them rather than
    // only the first mismatch.
    std::string shown;
    for (const ReachFinding& f : got) {
        shown += "\n  [" + std::string(lintKindName(reachKind(f.kind))) + "] " + findingWords(f, OutputEncoding::Utf8);
    }
    // A failed ASSERT returns from expectFindings only: it ends this case before the loop below
    // could index c.kinds past its end, and the caller's loop goes on to the next case.
    ASSERT_EQ(got.size(), c.kinds.size()) << c.name << ": got" << shown;
    for (std::size_t i = 0; i < got.size(); ++i) {
        // reachKind maps the finding's kind to a lint kind, and the tables list that kind's
        // printed name.
        EXPECT_EQ(lintKindName(reachKind(got[i].kind)), c.kinds[i]) << c.name << ": got" << shown;
        EXPECT_EQ(got[i].subject.source, c.pattern) << c.name;
        EXPECT_EQ(got[i].subject.address, c.address) << c.name;
        // A not-analysed finding carries no example, so the example checks are skipped for it; "a
        // lookahead for an end" expects one ahead of its other-domain finding.
        if (got[i].kind == ReachFinding::Kind::NotAnalysed) continue;
        const std::string& example = got[i].example;
        // The engine must find a match in the example, so a finding cannot offer a text that the
        // pattern would refuse.
        EXPECT_TRUE(searchPattern(*compiled, example).found()) << c.name << ": the engine refutes " << example;
        // Only a sender is shown without an address, and then said to hold none.
        const bool noAddress = findingWords(got[i], OutputEncoding::Utf8).find("holds no address") != std::string::npos;
        // Ties the wording to the example both ways: an example without '@' must be described as
        // holding no address, and one described so must lack '@'.
        EXPECT_EQ(example.find('@') == std::string::npos, noAddress) << c.name << ": " << example << shown;
        // An example that holds no address is accepted only for a section name; for an entry,
        // every example must hold an '@'.
        EXPECT_FALSE(noAddress && c.address) << c.name << shown;
        // The message has to show the example exactly as quoteForMessage renders it for UTF-8
        // output, between double quotes.
        EXPECT_NE(findingWords(got[i], OutputEncoding::Utf8).find("\"" + quoteForMessage(example, OutputEncoding::Utf8) + "\""),
                  std::string::npos)
            << c.name << ": the message does not show " << example << shown;
    }
}

TEST(MailReach, WideLinesAreReportedWithAConfirmedExample)
{
    // The 502 and 503 cases trace the window bound: 511 bytes, less the six of "From: " and one
    // more, leave 504 for a sender. 502 letters, the '@' and one letter make 504 and fit, so that
    // section gets "other-sender". 503 letters make 505, which only an entry, having no such
    // bound, can still reach.
    const Case cases[] = {
        {"dot-star around the domain", "^.*example\\.com.*$", true, {"any-domain"}},
        {"anything before the domain", "^[^@\\s]+@.*example\\.com$", true, {"any-domain"}},
        {"anything after the domain", "^bob@example\\.com.*$", true, {"other-domain"}},
        {"non-blanks after the domain", "^bob@example\\.com\\S*$", true, {"other-domain"}},
        {"an alternative of anything", "^bob@(example\\.com|.+)$", true, {"any-domain"}},
        {"an optional tail", "^[^@\\s]+@example\\.com(\\.[a-z.]+)?$", true, {"other-domain"}},
        {"a display name before", "^[^<>]*<?[^@\\s<>]+@example\\.com>?$", true, {"other-domain"}},
        {"the $ in an extended-mode comment", "(?x) ^ bob@example\\.com # allow bob $", true, {"other-domain"}},
        {"accept before the $", "^bob@example\\.com(*ACCEPT)$", true, {"other-domain"}},
        {"a lookahead for an end", "^bob@example\\.com(?![.\\s,])", true, {"not-analysed", "other-domain"}},
        {"everything, with a comment", "^.*$(?#attacker intruder elsewhere)", true, {"any-domain"}},
        {"a public suffix names nothing", "^[^@\\s]+@[a-z]+\\.co\\.jp$", true, {"any-domain"}},
        {"no anchors at all", "bob@example\\.com", true, {"other-domain"}},
        {"an empty alternative", "^bob@example\\.com$|", true, {"any-domain"}},
        {"no start anchor", "@office\\.example$", true, {"other-domain"}},
        {"no end anchor", "^ann@office\\.example", true, {"other-domain"}},
        {"^ inside a set is no anchor", "[^@]+@x\\.example$", true, {"other-domain"}},
        {"one alternative without $", "^bob@example\\.com$|^alice@example\\.com", true, {"other-domain"}},
        {"a repeated group matches the empty text", "(^[^@\\s]+@example\\.com$)*", true, {"any-domain"}},
        {"any domain", "^[^@\\s]+@[^@\\s]+$", true, {"any-domain"}},
        {"any name before any address", "^[^<]*<[^>]+>$", true, {"any-domain"}},
        {"an unescaped dot in the domain", "^[a-z]+@example.com$", true, {"other-domain"}},
        {"a section name without anchors", "boss@office\\.example", false, {"other-sender"}},
        {"a section name open at the end", "^taro@example\\.com", false, {"other-sender"}},
        // 511 bytes of window text, less "From: " and the byte after it.
        {"the longest sender the window holds", "^[a-z]{502}@[a-z]+$", false, {"other-sender"}},
        {"an entry has no such bound", "^[a-z]{503}@[a-z]+$", true, {"any-domain"}},
        // A display name free enough to hold an address of its own.
        {"a bounded display name", "^([^\"<>]{1,64} <)?taro@example\\.com>?$", false, {"other-sender"}},
        {"a display name before one address", "(^|[<\\s\"])taro@example\\.com>?$", false, {"other-sender"}},
        {"a section in extended mode", "(?x) ^ taro@example\\.com # Taro only $", false, {"other-sender"}},
        {"a section of any sender", "^.*Taro.*$", false, {"other-sender"}},
        {"a section of a domain, unanchored at the end", "^[^@\\s]+@example\\.com", false, {"other-sender"}},
        // A name under a wildcard suffix belongs to someone else; the list
        // keeps internationalised suffixes in punycode too.
        {"below a wildcard suffix", "^[^@\\s]+@[a-z0-9.-]+\\.kobe\\.jp$", true, {"any-domain"}},
        {"a suffix in punycode", "^[^@\\s]+@[a-z0-9-]+\\.xn--1lqs71d\\.jp$", true, {"any-domain"}},
        // Senders by mailbox: an open local part selects other people's.
        {"a local part open after the name", "^taro[a-z.]*@example\\.com$", false, {"other-sender"}},
        {"a section of one domain", "^[^@\\s]+@example\\.com$", false, {"other-sender"}},
        // Senders without an address: the empty text, a display name alone.
        {"a sender that may be empty", "^(taro@example\\.com)?$", false, {"other-sender"}},
        {"senders without an '@'", "^[^@]*$", false, {"other-sender"}},
        {"only the empty sender", "^$", false, {"other-sender"}},
        {"a display name alone", "^Taro Yamada$", false, {"other-sender"}},
        // Every address of an entry.
        {"a blank after the '@'", "^[^@\\s]+@example\\.com$|^[^@\\s]+@\t[a-z0-9.-]+$", true, {"other-domain"}},
        {"an entry ending in a carriage return", "^[^@\\s]+@example\\.com$|\r$", true, {"other-domain"}},
        {"an address literal open at its first octet", "^[^@\\s]+@\\[[0-9]{1,3}\\.168\\.1\\.1\\]$", true, {"any-domain"}},
    };
    for (const Case& c : cases) expectFindings(c);
}

// Patterns that limit their domains to a finite, named set and are anchored at both ends must
// produce no finding at all.
TEST(MailReach, TightFormsAreClean)
{
    // An empty kinds list makes expectFindings require an empty result, so its per-finding checks
    // never run here; the 503-letter section stays quiet because no window text can hold that
    // sender.
    const Case cases[] = {
        {"any mailbox of one domain", "^[^@\\s]+@example\\.com$", true, {}},
        {"two mailboxes", "^(bob|alice)@example\\.com$", true, {}},
        {"two domains", "^[^@\\s]+@(example\\.com|partner\\.example\\.net)$", true, {}},
        {"subdomains", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", true, {}},
        {"buffer anchors", "\\A[^@\\s]+@example\\.com\\z", true, {}},
        {"any case", "(?i)^[^@\\s]+@EXAMPLE\\.COM$", true, {}},
        {"the guide's display-name form", "^(taro@example\\.com|\"?Taro Yamada\"? <taro@example\\.com>)$", false, {}},
        {"entries without an '@' stay out", "^[a-z]+$", true, {}},
        {"a section of one mailbox in any case", "(?i)^taro@example\\.com$", false, {}},
        {"a domain the pattern names", "^[^@\\s]+@attacker\\.net$", true, {}},
        {"every alternative anchored", "(^bob|^alice)@example\\.com$", true, {}},
        {"name and address or the bare address",
         "^([^<>@,;\"]*<[^@\\s<>,;]+@example\\.com>|[^@\\s<>,;]+@example\\.com)$", true, {}},
        {"one mailbox at any host of a domain", "^taro@[a-z]+\\.example\\.com$", false, {}},
        // No window text holds a sender this long after "From: ".
        {"senders too long for the window", "^[a-z]{503}@[a-z]+$", false, {}},
        {"a Shift_JIS display name", "^(taro@example\\.com|\"?\x8E\x52\x93\x63\"? <taro@example\\.com>)$", false, {}},
        // Every member of a finite set of registrable domains is named.
        {"twenty names at fifteen domains",
         "^(a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t)@(d1|d2|d3|d4|d5|d6|d7|d8|d9|d10|d11|d12|d13|d14|d15)\\.co\\.jp$",
         true, {}},
        {"an optional digit", "^[^@\\s]+@example[12]?\\.co\\.jp$", true, {}},
        {"a class inside the label", "^[^@\\s]+@example[-_]group\\.co\\.jp$", true, {}},
        {"every '@' of a list", "^(?:[^@\\s,]+@(?:example\\.com|partner\\.co\\.jp),\\s?){0,30}[^@\\s,]+@example\\.com$", true, {}},
        {"a network of address literals", "^[^@\\s]+@\\[192\\.168\\.10\\.[0-9]{1,3}\\]$", true, {}},
        {"a subdomain below an exception", "^[^@\\s]+@([a-z]+\\.)?city\\.kobe\\.jp$", true, {}},
        {"a domain written with the root's dot", "^[^@\\s]+@example\\.com\\.$", true, {}},
        {"and with it or without", "^[^@\\s]+@example\\.com\\.?$", true, {}},
    };
    for (const Case& c : cases) expectFindings(c);
}

// Three hundred finitely named domains must be as clean as one.
TEST(MailReach, ThreeHundredPartnersAreClean)
{
    std::string alternatives;
    // The separator is empty for i == 0, so the text runs
    // "partner0\.co\.jp|partner1\.co\.jp|...|partner299\.co\.jp" with no leading "|". A leading
    // "|" would leave an empty alternative, and with it a finding.
    for (int i = 0; i < 300; ++i) alternatives += (i ? "|" : "") + std::string("partner") + std::to_string(i) + "\\.co\\.jp";
    // The Case is built in place with an empty kinds list, so any finding fails the test.
    expectFindings({"300 partner domains", "^[^@\\s]+@(" + alternatives + ")$", true, {}});
}

// A back-reference puts a pattern beyond the analysis, which reports this with a single
// not-analysed finding and no example.
TEST(MailReach, WhatCannotBeAnalysedIsSaid)
{
    const Case cases[] = {
        {"a back-reference", "^(bob)@example\\.com\\1$", true, {"not-analysed"}},
        {"a back-reference that widens", "^([a-z]+)@\\1\\.example\\.com$", true, {"not-analysed"}},
    };
    for (const Case& c : cases) expectFindings(c);
}

}  // namespace
