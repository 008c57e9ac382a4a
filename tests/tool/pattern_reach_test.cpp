// The lint's reach checks, message for message: patterns and section names
// that let through more than they name, each with the text it lets through,
// and the anchored forms that must stay quiet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern_reach.h"

namespace {

// Unlike the other tables, want holds whole messages and compares them for equality, so every word
// and quote counts.
struct Case {
    const char* name;
    std::string pattern;
    // True reads the pattern as an entry, worded with "pattern" and "allows"; false reads it as a
    // section name, worded with "section name" and "selects".
    bool address;
    std::vector<std::string> want;  // whole messages, in order
    // Defaults to UTF-8, so only a case that ends with an encoding asks for raw Cp932 output.
    OutputEncoding encoding = OutputEncoding::Utf8;
};

// A section pattern for one sender: the bare address, or a Shift_JIS display name with optional
// quotes before the address in angle brackets. It is anchored at both ends outside the group and
// must stay quiet.
const std::string SAMPLE_SECTION = "^(taro@example\\.com|\"?\x8E\x52\x93\x63 \x91\xBE\x98\x59\"? <taro@example\\.com>)$";

// reachHints returns the finished message texts, and comparing the vectors checks their number and
// order too; an empty want means no message.
TEST(PatternReach, Table)
{
    const Case cases[] = {
        // Over-wide: a made-up address of a domain the pattern does not name gets through.
        {"a stray | leaves an empty alternative", "^bob@example\\.com$|^alice@example\\.com$|", true,
         {"pattern \"^bob@example\\.com$|^alice@example\\.com$|\" has an empty alternative (nothing before or after"
          " a \"|\"), which is found in every entry: it allows \"evil@attacker.net\" too; remove the stray \"|\""}},
        {"a repeated group matches the empty text", "(^[^@\\s]+@example\\.com$)*", true,
         {"pattern \"(^[^@\\s]+@example\\.com$)*\" matches the empty text, which is found in every entry: it allows"
          " \"evil@attacker.net\" too"}},
        {"anything goes", ".*", true,
         {"pattern \".*\" matches the empty text, which is found in every entry: it allows \"evil@attacker.net\" too"}},
        {"any domain", "^[^@\\s]+@[^@\\s]+$", true,
         {"pattern \"^[^@\\s]+@[^@\\s]+$\" allows \"evil@attacker.net\", an address of a domain that it does not name"}},
        {"any name before any address", "^[^<]*<[^>]+>$", true,
         {"pattern \"^[^<]*<[^>]+>$\" allows \"Evil <evil@attacker.net>\", an address of a domain that it does not"
          " name"}},
        {"the probe keeps off a domain the pattern names", "^[^@\\s]+@attacker\\.net$|", true,
         {"pattern \"^[^@\\s]+@attacker\\.net$|\" has an empty alternative (nothing before or after a \"|\"), which is"
          " found in every entry: it allows \"evil@intruder.org\" too; remove the stray \"|\""}},
        {"a domain the pattern names is no finding", "^[^@\\s]+@attacker\\.net$", true, {}},
        {"a section for every sender", ".*", false,
         {"section name \".*\" matches the empty text, which is found in every sender text: it selects"
          " \"evil@attacker.net\" too"}},

        // Anchors, one top-level alternative at a time.
        {"one alternative without $", "^bob@example\\.com$|^alice@example\\.com", true,
         {"pattern \"^bob@example\\.com$|^alice@example\\.com\": its alternative \"^alice@example\\.com\" does not end"
          " with $: it allows any entry that merely begins with a match, such as \"alice@example.com.attacker.net\""}},
        {"no anchor at all", "example\\.com", true,
         {"pattern \"example\\.com\" neither starts with ^ nor ends with $: it allows any entry that merely contains"
          " a match, such as \"evil@example.com.attacker.net\"; write ^...$ to demand the whole entry"}},
        {"an unescaped dot reads as a dot in the example", "example.com", true,
         {"pattern \"example.com\" neither starts with ^ nor ends with $: it allows any entry that merely contains"
          " a match, such as \"evil@example.com.attacker.net\"; write ^...$ to demand the whole entry"}},
        {"no start anchor", "@example\\.com$", true,
         {"pattern \"@example\\.com$\" does not start with ^: it allows any entry that merely ends with a match,"
          " such as \"evil@attacker.net,x@example.com\""}},
        {"an alternative group anchors only when every branch does", "(^bob|alice)@example\\.com$", true,
         {"pattern \"(^bob|alice)@example\\.com$\" does not start with ^: it allows any entry that merely ends with"
          " a match, such as \"evil@attacker.net,alice@example.com\""}},
        {"an unanchored section name", "taro@example\\.com", false,
         {"section name \"taro@example\\.com\" neither starts with ^ nor ends with $: it selects any sender text that"
          " merely contains a match, such as \"taro@example.com <evil@attacker.net>\"; write ^...$ to demand the whole"
          " sender text"}},
        {"the old sample's section name", "(^|[<\\s\"])taro@example\\.com>?$", false,
         {"section name \"(^|[<\\s\"])taro@example\\.com>?$\" does not start with ^: it selects any sender text that"
          " merely ends with a match, such as \"evil taro@example.com\", which a long display name cut short by the"
          " plug-in can leave"}},
        {"a section name open at the end", "^taro@example\\.com", false,
         {"section name \"^taro@example\\.com\" does not end with $: it selects any sender text that merely begins"
          " with a match, such as \"taro@example.com <evil@attacker.net>\""}},
        {"repeats of repeats too long to build leave no example", "((a{1000}){1000}){1000}$", true,
         {"pattern \"((a{1000}){1000}){1000}$\" does not start with ^: it allows any entry that merely ends with"
          " a match"}},
        {"a look-ahead in place of $ still lets a second address through", "^bob@example\\.com(?![.\\w])", true,
         {"pattern \"^bob@example\\.com(?![.\\w])\" does not end with $: it allows any entry that merely begins"
          " with a match, such as \"bob@example.com evil@attacker.net\""}},
        {"a back-reference leaves no example", "^(a)\\1@example\\.com", true,
         {"pattern \"^(a)\\1@example\\.com\" does not end with $: it allows any entry that merely begins with a"
          " match"}},

        // Section names that select long texts: what a cut display name can leave.
        {"a free name before the address", "^.*<taro@example\\.com>$", false,
         {"section name \"^.*<taro@example\\.com>$\" also selects a sender text of 539 bytes"
          " (\"xxxxxxxxxxxxxxxx...xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx<taro@example.com>\"), longer than any sender line:"
          " where the plug-in cuts a long window text short, a display name cut there can read like that; bound the"
          " free part (for example {1,64} in place of * or +) or write the name out"}},

        // Quiet: anchored at both ends, nothing unbounded in a section name.
        {"anchored", "^[^@\\s]+@example\\.com$", true, {}},
        {"buffer anchors", "\\Abob@example\\.com\\z", true, {}},
        {"options before or after ^", "(?i)^[^@\\s]+@example\\.com$", true, {}},
        {"options after ^", "^(?i)[^@\\s]+@example\\.com$", true, {}},
        {"anchors outside a group of branches", "^(bob|alice)@example\\.com$", true, {}},
        {"every branch anchored", "(^bob|^alice)@example\\.com$", true, {}},
        {"name and address or the bare address",
         "^([^<>@,;\"]*<[^@\\s<>,;]+@example\\.com>|[^@\\s<>,;]+@example\\.com)$", true, {}},
        {"subdomains", "^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$", true, {}},
        {"the sample's section name, Shift_JIS name", SAMPLE_SECTION, false, {}},
        {"a bounded name", "^([^\"<>]{1,64} <)?taro@example\\.com>?$", false, {}},
        {"the empty sender", "^$", false, {}},

        // A Shift_JIS name keeps its bytes in the example, shown as UTF-8 or as they are.
        {"a Shift_JIS name, UTF-8 output", "\x8E\x52\x93\x63 <taro@example\\.com>$", false,
         {"section name \"\xE5\xB1\xB1\xE7\x94\xB0 <taro@example\\.com>$\" does not start with ^: it selects any"
          " sender text that merely ends with a match, such as \"evil \xE5\xB1\xB1\xE7\x94\xB0 <taro@example.com>\","
          " which a long display name cut short by the plug-in can leave"}},
        {"a Shift_JIS name, raw output", "\x8E\x52\x93\x63 <taro@example\\.com>$", false,
         {"section name \"\x8E\x52\x93\x63 <taro@example\\.com>$\" does not start with ^: it selects any"
          " sender text that merely ends with a match, such as \"evil \x8E\x52\x93\x63 <taro@example.com>\","
          " which a long display name cut short by the plug-in can leave"},
         OutputEncoding::Cp932},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> got = reachHints(c.pattern, c.address, c.encoding);
        // On failure EXPECT_EQ prints both vectors, so the whole wording difference shows next to
        // the case name.
        EXPECT_EQ(got, c.want) << c.name;
    }
}

// A pattern that does not compile gets no reach message, for an entry as for a section name;
// lintConfig reports the compile error as its own finding, as lint_test.cpp shows.
TEST(PatternReach, NothingForAPatternThatDoesNotCompile)
{
    // "(" leaves a group open and "[" a set open, so neither compiles.
    EXPECT_TRUE(reachHints("(", true, OutputEncoding::Utf8).empty());
    EXPECT_TRUE(reachHints("[", false, OutputEncoding::Utf8).empty());
}

}  // namespace
