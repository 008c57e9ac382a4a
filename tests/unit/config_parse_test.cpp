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
std::string layout(const AllowListConfig& config)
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
    AllowListConfig config;
    EXPECT_TRUE(parseConfig(c.text, config)) << "only an allocation failure ends the parse early";
    EXPECT_EQ(layout(config), c.want) << "file: " << testing::PrintToString(c.text);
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

TEST(ConfigParse, ListenerHearsEverySkippedLine)
{
    struct Recorder : ParseListener {
        std::vector<std::pair<unsigned, SkipReason>> skipped;
        void lineSkipped(unsigned line, SkipReason reason, const std::string&) override
        {
            skipped.emplace_back(line, reason);
        }
    } recorder;
    AllowListConfig config;
    parseConfig("TO\nTO=\n = x\nCC=(\nTOO=x\n[empty]\n[(]\nTO=a\n", config, &recorder);
    const std::vector<std::pair<unsigned, SkipReason>> want = {
        {1, SkipReason::NoSeparator},  {2, SkipReason::NoSeparator},  {3, SkipReason::EmptyKeyOrValue},
        {4, SkipReason::BadPattern},   {5, SkipReason::UnknownKey},   {6, SkipReason::EmptySection},
        {7, SkipReason::BadSectionName},
    };
    EXPECT_EQ(recorder.skipped, want);
}

}  // namespace
