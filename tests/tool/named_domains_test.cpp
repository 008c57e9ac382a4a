// What a pattern names: the literal domain after the '@' or after the last
// piece that is not literal, alternatives and optional parts expanded, public
// suffixes left out, and whole mailboxes where the local part is written out.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "named_domains.h"

namespace {

std::string joined(const std::set<std::string>& names)
{
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

TEST(NamedPlaces, Table)
{
    const struct {
        const char* pattern;
        const char* domains;          // all named domains, space-separated
        const char* mailboxes;        // whole mailboxes
        const char* anyLocalDomains;  // domains named for any local part
    } cases[] = {
        {"^[^@\\s]+@example\\.com$", "example.com", "", "example.com"},
        {"^(bob|alice)@example\\.com$", "example.com", "alice@example.com bob@example.com", ""},
        {"^[^@\\s]+@(example\\.com|partner\\.example\\.net)$", "example.com partner.example.net", "",
         "example.com partner.example.net"},
        {"^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", "example.com", "", "example.com"},
        {"^[^@\\s]+@[a-z]+\\.example\\.com$", "example.com", "", "example.com"},
        {"(?i)^[^@\\s]+@EXAMPLE\\.COM$", "example.com", "", "example.com"},
        {"^[^@\\s]+@[Ee][Xx]ample\\.com$", "example.com", "", "example.com"},  // a letter in both cases is literal
        {"^[^@\\s]+@[a-z]+\\.com$", "", "", ""},
        {"^[^@\\s]+@.*example\\.com$", "example.com", "", "example.com"},
        {"^bob@example\\.com.*$", "example.com", "bob@example.com", ""},
        {"^bob@(example\\.com|.+)$", "example.com", "bob@example.com", ""},
        {"^bob@[a-z]+\\.example\\.com$", "example.com", "bob@.example.com", ""},
        {"^[^@\\s]+@example\\.com(\\.[a-z.]+)?$", "example.com", "", "example.com"},
        {"^[^@\\s]+@[a-z]+\\.co\\.jp$", "", "", ""},  // a public suffix names nothing
        {"^[^@\\s]+@(github\\.io|example\\.jp)$", "example.jp", "", "example.jp"},
        // The list's internationalised suffixes, written in punycode or in
        // Shift_JIS ("山口" is 0x8E 0x52 0x8C 0xFB: an 'R' that stays one).
        {"^[^@\\s]+@[a-z0-9-]+\\.xn--1lqs71d\\.jp$", "", "", ""},
        {"^[^@\\s]+@[a-z0-9-]+\\.\x8E\x52\x8C\xFB\\.jp$", "", "", ""},
        {"^[^@\\s]+@example\\.\x8E\x52\x8C\xFB\\.jp$", "example.\x8E\x52\x8C\xFB.jp", "", "example.\x8E\x52\x8C\xFB.jp"},
        {"^.*$", "", "", ""},
        {"^.*example\\.com.*$", "", "", ""},
        {"^\"?Taro Yamada\"? <taro@example\\.com>$", "example.com", "taro@example.com", ""},
        {"(^|[<\\s\"])taro@example\\.com>?$", "example.com", "taro@example.com", ""},  // a class of boundaries
        {"(?x) ^ taro@example\\.com # Taro only $", "example.com", "taro@example.com", ""},
        {"^bob@example\\.com(*ACCEPT)\\.net$", "example.com", "bob@example.com", ""},
        {"^bob@example\\.com(?![.\\s,])", "example.com", "bob@example.com", ""},
        {"^(?:bob|x*)@mail[0-9]\\.example\\.org$", "example.org", "bob@.example.org x@.example.org", "example.org"},
    };
    for (const auto& c : cases) {
        const PatternTree tree = parsePatternTree(c.pattern);
        ASSERT_TRUE(tree.parsed) << c.pattern << ": " << tree.error;
        const NamedPlaces got = namedPlaces(tree.root);
        EXPECT_EQ(joined(got.domains), c.domains) << c.pattern << ": domains";
        EXPECT_EQ(joined(got.mailboxes), c.mailboxes) << c.pattern << ": mailboxes";
        EXPECT_EQ(joined(got.anyLocalDomains), c.anyLocalDomains) << c.pattern << ": domains for any mailbox";
    }
}

}  // namespace
