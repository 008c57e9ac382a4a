// The configuration parse: line classes, headers, keys, commits.
#include <gtest/gtest.h>

#include <ostream>
#include <utility>

#include "test_support.h"

using namespace testing_support;
using Names = std::vector<std::string>;

namespace {

// The store that a parse leaves, as text: the default rules in braces, then
// each section as [LINE:name] and its rules in braces. Rules are LINE:KEY=source,
// the lists in the order ALL, TO, CC, BCC, each in file order.
std::string layout(const RuleStore& config)
{
    std::string out;
    auto rules = [&out](const RuleSet& set) {
        out += '{';
        const char* sep = "";
        const std::pair<const char*, const PatternList*> lists[] = {
            {"ALL", &set.all}, {"TO", &set.to}, {"CC", &set.cc}, {"BCC", &set.bcc}};
        for (const auto& [key, list] : lists) {
            for (const PatternRule& rule : *list) {
                out += sep + std::to_string(rule.line) + ':' + key + '=' + rule.source;
                sep = " ";
            }
        }
        out += '}';
    };
    if (config.defaultRules) rules(*config.defaultRules);
    for (const SenderRule& section : config.senderRules) {
        out += '[' + std::to_string(section.line) + ':' + section.name + ']';
        rules(*section.rules);
    }
    return out;
}

struct FileCase {
    const char* name;  // the row's name in the test list
    std::string text;
    std::string want;  // layout() of the store
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class ConfigParseFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(ConfigParseFiles, Store)
{
    const FileCase& c = GetParam();
    RuleStore store;
    EXPECT_TRUE(parseConfig(c.text, store, nullptr, RuleTexts::Keep)) << "only an allocation failure ends the parse early";
    EXPECT_EQ(layout(store), c.want) << "file: " << testing::PrintToString(c.text);
}

const FileCase FILE_CASES[] = {
    {"WorkedExample",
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
     "TO=.*\n",
     "{2:ALL=.*office}[4:boss.*]{5:TO=.*partner 10:CC=.*office=x 6:BCC=.*}"},
    // Files that commit nothing: no default rules, no sections.
    {"EmptyFileCommitsNothing", "", ""},
    {"CommentsCommitNothing", "# only\n\n#comments\n", ""},
    {"EmptyLinesCommitNothing", "\n\n", ""},
    {"SectionsWithoutRulesCommitNothing", "[a]\n# nothing here\n[b]\n", ""},
    // The last line needs no line feed.
    {"NoHeaderGivesOnlyDefaultRules", "TO=a\nCC=b", "{1:TO=a 2:CC=b}"},
    {"StartingWithHeaderGivesNoDefaultRules", "# c\n[x]\nTO=a\n", "[2:x]{3:TO=a}"},
    {"SameKeyTwiceKeepsFileOrder", "TO=one\nCC=x\nto=two\n", "{1:TO=one 3:TO=two 2:CC=x}"},
    {"LfLineEnds", "TO=a\n[s]\nCC=b\n", "{1:TO=a}[2:s]{3:CC=b}"},
    {"CrLfReadsAsLf", "TO=a\r\n[s]\r\nCC=b\r\n", "{1:TO=a}[2:s]{3:CC=b}"},
    {"LoneCarriageReturnStaysInValue", "TO=a\r\r\nCC=b\rc\n", "{1:TO=a\r 2:CC=b\rc}"},
    {"CtrlZEndsTheFile", "TO=a\nTO=b\x1a\nTO=c\n", "{1:TO=a 2:TO=b}"},
    {"SectionsWithSameHeaderStaySeparate", "[s]\nTO=a\n[s]\nTO=b\n", "[1:s]{2:TO=a}[3:s]{4:TO=b}"},
    {"SectionWithBadNameIsDroppedWithItsRules", "[(]\nTO=a\n[ok]\nTO=b\n", "[3:ok]{4:TO=b}"},
    {"RuleAfterFalseHeaderBelongsToSectionBefore", "[s]\nTO=a\n[]\n [t]\nTO=b\n", "[1:s]{2:TO=a 5:TO=b}"},
};

INSTANTIATE_TEST_SUITE_P(Files, ConfigParseFiles, ::testing::ValuesIn(FILE_CASES),
                         [](const ::testing::TestParamInfo<FileCase>& info) { return std::string(info.param.name); });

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

// The plug-in's parse keeps no pattern texts and no section names: it
// judges with the compiled patterns alone. Asked for them, or heard by a
// listener, the parse keeps them; everything else is the same either way.
TEST(ConfigParse, TextsAreKeptOnlyWhenAsked)
{
    const std::string text = "ALL=^a@x$\n[boss]\nTO=^b@y$\nCC=c\n";
    struct Quiet : ParseListener {
        void lineSkipped(const ParseFinding&) override {}
    } quiet;
    RuleStore dropped, kept, heard;
    parseConfig(text, dropped);
    parseConfig(text, kept, nullptr, RuleTexts::Keep);
    parseConfig(text, heard, &quiet);
    EXPECT_EQ(layout(dropped), "{1:ALL=}[2:]{3:TO= 4:CC=}");
    EXPECT_EQ(layout(kept), "{1:ALL=^a@x$}[2:boss]{3:TO=^b@y$ 4:CC=c}");
    EXPECT_EQ(layout(heard), layout(kept));
    // Without its texts the store judges as it does with them.
    for (const char* to : {"a@x", "b@y", "q@y"}) {
        for (const char* from : {"boss", "other"}) {
            EXPECT_EQ(evaluate(dropped, from, to).allowed, evaluate(kept, from, to).allowed) << from << " " << to;
        }
    }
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
