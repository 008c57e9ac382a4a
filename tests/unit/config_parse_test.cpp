// The configuration parse: line classes, headers, keys, commits.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;
using Names = std::vector<std::string>;

namespace {

TEST(ConfigParse, WorkedExample)
{
    const std::string text =
        "# allow-list\n"
        "ALL = .*office\n"
        "\n"
        "[boss.*]\n"
        "to=.*partner\n"
        "Bcc=.*\n"
        "CC=[\n"
        "  # note = x\n"
        "[]\n"
        "CC=.*office=x\n"
        "[nobody.*]\n"
        "[(]\n"
        "TO=.*\n";
    AllowListConfig config;
    EXPECT_TRUE(parseConfig(text, config));

    ASSERT_NE(config.defaultRules, nullptr);
    EXPECT_EQ(sources(config.defaultRules->all), Names{".*office"});
    EXPECT_TRUE(config.defaultRules->to.empty());

    ASSERT_EQ(config.senderRules.size(), 1u);
    const SenderRule& boss = config.senderRules[0];
    EXPECT_EQ(boss.name, "boss.*");
    EXPECT_EQ(boss.line, 4u);
    EXPECT_TRUE(boss.rules->all.empty());
    EXPECT_EQ(sources(boss.rules->to), Names{".*partner"});
    EXPECT_EQ(sources(boss.rules->cc), Names{".*office=x"});
    EXPECT_EQ(sources(boss.rules->bcc), Names{".*"});
    EXPECT_EQ(boss.rules->cc[0].line, 10u);
}

TEST(ConfigParse, FilesThatCommitNothing)
{
    for (const std::string text : {"", "# only\n\n#comments\n", "\n\n", "[a]\n# nothing here\n[b]\n"}) {
        AllowListConfig config;
        EXPECT_TRUE(parseConfig(text, config));
        EXPECT_EQ(config.defaultRules, nullptr) << text;
        EXPECT_TRUE(config.senderRules.empty()) << text;
    }
}

TEST(ConfigParse, NoHeaderGivesOnlyDefaultRules)
{
    AllowListConfig config;
    parseText(config, "TO=a\nCC=b");  // the last line needs no line feed
    ASSERT_NE(config.defaultRules, nullptr);
    EXPECT_EQ(sources(config.defaultRules->to), Names{"a"});
    EXPECT_EQ(sources(config.defaultRules->cc), Names{"b"});
    EXPECT_TRUE(config.senderRules.empty());
}

TEST(ConfigParse, StartingWithHeaderGivesNoDefaultRules)
{
    AllowListConfig config;
    parseText(config, "# c\n[x]\nTO=a\n");
    EXPECT_EQ(config.defaultRules, nullptr);
    ASSERT_EQ(config.senderRules.size(), 1u);
    EXPECT_EQ(config.senderRules[0].name, "x");
}

TEST(ConfigParse, HeaderNames)
{
    struct Case {
        std::string header;
        bool isHeader;
        std::string name;
    } cases[] = {
        {"[x]", true, "x"},
        {"[a]b]", true, "a]b"},
        {"[ a ]", true, " a "},
        {"[]", false, ""},
        {"[", false, ""},
        {"[abc", false, ""},
        {"[abc] ", false, ""},
        {" [abc]", false, ""},
        {"[abc]\r\r", false, ""},  // CR LF ends the line; the CR before it stays
    };
    for (const Case& c : cases) {
        AllowListConfig config;
        // A rule before the header, one after it: a real header moves the
        // second rule into a section, a false one leaves it in the defaults.
        parseText(config, "TO=first\n" + c.header + "\nTO=second\n");
        if (c.isHeader) {
            ASSERT_EQ(config.senderRules.size(), 1u) << c.header;
            EXPECT_EQ(config.senderRules[0].name, c.name) << c.header;
            EXPECT_EQ(sources(config.defaultRules->to), Names{"first"}) << c.header;
        } else {
            EXPECT_TRUE(config.senderRules.empty()) << c.header;
            EXPECT_EQ(sources(config.defaultRules->to), (Names{"first", "second"})) << c.header;
        }
    }
}

TEST(ConfigParse, RuleLines)
{
    struct Case {
        std::string line;
        Names all, to, cc, bcc;
    } cases[] = {
        {"TO=a=b", {}, {"a=b"}, {}, {}},
        {"=x", {}, {}, {}, {}},
        {"TO=", {}, {}, {}, {}},
        {"TO=   ", {}, {}, {}, {}},
        {"   bcc\t=\t.*   ", {}, {}, {}, {".*"}},
        {"aLl=x", {"x"}, {}, {}, {}},
        {"TOO=x", {}, {}, {}, {}},
        {"ALL2=x", {}, {}, {}, {}},
        {"CC=[", {}, {}, {}, {}},
        {"  # note = x", {}, {}, {}, {}},
        {"no separator here", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        AllowListConfig config;
        // The marker rule keeps a default rule set in existence for every case.
        parseText(config, "ALL=marker\n" + c.line + "\n");
        ASSERT_NE(config.defaultRules, nullptr) << c.line;
        Names all = c.all;
        all.insert(all.begin(), "marker");
        EXPECT_EQ(sources(config.defaultRules->all), all) << c.line;
        EXPECT_EQ(sources(config.defaultRules->to), c.to) << c.line;
        EXPECT_EQ(sources(config.defaultRules->cc), c.cc) << c.line;
        EXPECT_EQ(sources(config.defaultRules->bcc), c.bcc) << c.line;
    }
}

TEST(ConfigParse, SameKeyTwiceKeepsFileOrder)
{
    AllowListConfig config;
    parseText(config, "TO=one\nCC=x\nto=two\n");
    EXPECT_EQ(sources(config.defaultRules->to), (Names{"one", "two"}));
}

TEST(ConfigParse, CrLfReadsAsLf)
{
    AllowListConfig lf, crlf;
    parseText(lf, "TO=a\n[s]\nCC=b\n");
    parseText(crlf, "TO=a\r\n[s]\r\nCC=b\r\n");
    ASSERT_EQ(crlf.senderRules.size(), 1u);
    EXPECT_EQ(sources(crlf.defaultRules->to), sources(lf.defaultRules->to));
    EXPECT_EQ(sources(crlf.senderRules[0].rules->cc), Names{"b"});
}

TEST(ConfigParse, LoneCarriageReturnStaysInValue)
{
    AllowListConfig config;
    parseText(config, "TO=a\r\r\nCC=b\rc\n");
    EXPECT_EQ(sources(config.defaultRules->to), Names{"a\r"});
    EXPECT_EQ(sources(config.defaultRules->cc), Names{"b\rc"});
}

TEST(ConfigParse, CtrlZEndsTheFile)
{
    AllowListConfig config;
    parseText(config, "TO=a\nTO=b\x1a\nTO=c\n");
    EXPECT_EQ(sources(config.defaultRules->to), (Names{"a", "b"}));
}

TEST(ConfigParse, SectionsWithSameHeaderStaySeparate)
{
    AllowListConfig config;
    parseText(config, "[s]\nTO=a\n[s]\nTO=b\n");
    ASSERT_EQ(config.senderRules.size(), 2u);
    EXPECT_EQ(sources(config.senderRules[0].rules->to), Names{"a"});
    EXPECT_EQ(sources(config.senderRules[1].rules->to), Names{"b"});
}

TEST(ConfigParse, SectionWithBadNameIsDroppedWithItsRules)
{
    AllowListConfig config;
    parseText(config, "[(]\nTO=a\n[ok]\nTO=b\n");
    ASSERT_EQ(config.senderRules.size(), 1u);
    EXPECT_EQ(config.senderRules[0].name, "ok");
    EXPECT_EQ(sources(config.senderRules[0].rules->to), Names{"b"});
    EXPECT_EQ(config.defaultRules, nullptr);
}

TEST(ConfigParse, RuleAfterFalseHeaderBelongsToSectionBefore)
{
    AllowListConfig config;
    parseText(config, "[s]\nTO=a\n[]\n [t]\nTO=b\n");
    ASSERT_EQ(config.senderRules.size(), 1u);
    EXPECT_EQ(sources(config.senderRules[0].rules->to), (Names{"a", "b"}));
}

TEST(ConfigParse, ListenerHearsEverySkippedLine)
{
    struct Recorder : ParseListener {
        std::vector<ParseFinding> skipped;
        void lineSkipped(const ParseFinding& finding) override { skipped.push_back(finding); }
    } recorder;
    AllowListConfig config;
    parseConfig("TO\nTO=\n = x\nCC=(\nToo = x\n[empty]\n[(]\nTO=a\n", config, &recorder);
    struct Want {
        unsigned line;
        SkipReason reason;
        const char* text;
        const char* key;  // as written
        const char* pattern;
        bool message;  // the pattern library's
    };
    const Want want[] = {
        {1, SkipReason::NoSeparator, "TO", "", "", false},
        {2, SkipReason::NoSeparator, "TO=", "", "", false},
        {3, SkipReason::EmptyKeyOrValue, " = x", "", "x", false},
        {4, SkipReason::BadPattern, "CC=(", "CC", "(", true},
        {5, SkipReason::UnknownKey, "Too = x", "Too", "x", false},
        {6, SkipReason::EmptySection, "[empty]", "", "empty", false},
        {7, SkipReason::BadSectionName, "[(]", "", "(", true},
    };
    ASSERT_EQ(recorder.skipped.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const ParseFinding& got = recorder.skipped[i];
        const Want& w = want[i];
        EXPECT_EQ(got.line, w.line) << "finding " << i;
        EXPECT_EQ(got.reason, w.reason) << "line " << w.line;
        EXPECT_EQ(got.text, w.text) << "line " << w.line;
        EXPECT_EQ(got.key, w.key) << "line " << w.line;
        EXPECT_EQ(got.pattern, w.pattern) << "line " << w.line;
        EXPECT_EQ(!got.message.empty(), w.message) << "line " << w.line << ": message \"" << got.message << "\"";
    }
}

// The listener is handed the very patterns that the store keeps, so a tool
// that reads them compiles nothing a second time.
TEST(ConfigParse, ListenerSeesTheStoredPatterns)
{
    struct Recorder : ParseListener {
        std::vector<const Pattern*> rules, senders;
        void ruleAdded(const PatternRule& rule) override { rules.push_back(rule.pattern.get()); }
        void sectionAdded(const SenderRule& section) override { senders.push_back(section.sender.get()); }
        void lineSkipped(const ParseFinding&) override {}
    } recorder;
    AllowListConfig config;
    parseConfig("TO=a\n[s]\nCC=b\nBCC=c\n[t]\nALL=e\n", config, &recorder);
    ASSERT_NE(config.defaultRules, nullptr);
    ASSERT_EQ(config.senderRules.size(), 2u);
    const std::vector<const Pattern*> rules = {
        config.defaultRules->to[0].pattern.get(), config.senderRules[0].rules->cc[0].pattern.get(),
        config.senderRules[0].rules->bcc[0].pattern.get(), config.senderRules[1].rules->all[0].pattern.get()};
    EXPECT_EQ(recorder.rules, rules);
    const std::vector<const Pattern*> senders = {config.senderRules[0].sender.get(),
                                                 config.senderRules[1].sender.get()};
    EXPECT_EQ(recorder.senders, senders);
}

}  // namespace
