// The table of the lint's kinds, and the places that must say what it says:
// the names an acceptance is matched with, the list in --help, and the kinds
// tables of both guides.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "lint_kinds.h"
#include "options.h"

namespace {

// Reads the whole file in binary, so the guide's bytes are compared exactly as stored. A file that
// cannot be opened gives an empty string, and the guides test turns that into a failure.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LintKinds, EveryKindHasOneName)
{
    // A name is lower-case letters and digits in words joined by single hyphens. "any-domain"
    // passes, while "Any-Domain", "any--domain" and "-x" do not.
    const std::regex word("[a-z0-9]+(-[a-z0-9]+)*");
    std::set<std::string> names;
    for (std::size_t i = 0; i < LINT_KIND_COUNT; ++i) {
        const LintKindRow& row = LINT_KINDS[i];
        EXPECT_TRUE(std::regex_match(row.name, word)) << row.name;
        // insert reports false as its second member when the name is already in the set, so a
        // duplicate name fails here.
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " twice";
        // Compares addresses, so lintKindRow must hand back the table's own row for each kind, not
        // some other row with equal contents.
        EXPECT_EQ(&lintKindRow(row.kind), &row) << row.name;
        EXPECT_EQ(lintKindNamed(row.name), row.kind) << row.name;
        EXPECT_FALSE(std::string(row.meaning).empty()) << row.name;
    }
    // Name lookup is exact: a capitalised name and the empty name both find no kind.
    EXPECT_EQ(lintKindNamed("Any-Domain"), std::nullopt);
    EXPECT_EQ(lintKindNamed(""), std::nullopt);
}

// The help's list: "  NAME  yes|no  MEANING", one line a kind, in table order.
TEST(LintKinds, HelpListsEveryKindFromTheTable)
{
    const std::string help = usageText();
    // Each listed kind starts right after a newline with exactly two spaces. The groups capture
    // the name, the yes/no flag and the rest of the line as the meaning.
    const std::regex line("\n  ([a-z0-9-]+) +(yes|no) +([^\n]+)");
    std::size_t i = 0;
    for (std::sregex_iterator it(help.begin(), help.end(), line), end; it != end; ++it, ++i) {
        // The assertion stops the loop before LINT_KINDS is indexed past its end.
        ASSERT_LT(i, LINT_KIND_COUNT) << "more kinds in --help than in the table: " << (*it)[1];
        EXPECT_EQ((*it)[1], LINT_KINDS[i].name);
        EXPECT_EQ((*it)[2] == "yes", LINT_KINDS[i].acceptable) << LINT_KINDS[i].name;
        EXPECT_EQ((*it)[3], LINT_KINDS[i].meaning) << LINT_KINDS[i].name;
        // The match includes its leading newline, so 81 bytes allows 80 visible columns.
        EXPECT_LE((*it).length(), 81) << "wider than a terminal: " << (*it)[0];
    }
    // Catches a help text that lists fewer kinds than the table.
    EXPECT_EQ(i, LINT_KIND_COUNT);
}

// A guide's table: "| `NAME` | YES-OR-NO | what it reports |".
TEST(LintKinds, GuidesListEveryKindAndWhetherItMayBeAccepted)
{
    // Each guide writes "may be accepted" and "may not" in its own words, and the row's acceptable
    // flag picks which word is expected.
    const struct {
        const char* file;
        const char* yes;
        const char* no;
    } guides[] = {{"guide-en.md", "yes", "no"}, {"guide-ja.md", "\xE3\x81\xA7\xE3\x81\x8D\xE3\x82\x8B",
                                                 "\xE3\x81\xA7\xE3\x81\x8D\xE3\x81\xAA\xE3\x81\x84"}};
    for (const auto& guide : guides) {
        const std::string text = readFile(std::string(QUORVEX_DOCS) + "/" + guide.file);
        ASSERT_FALSE(text.empty()) << guide.file;
        // Captures the back-quoted name and the next cell, which must hold no blank or bar.
        const std::regex row("\n\\| `([a-z0-9-]+)` \\| ([^ |]+) \\|");
        std::map<std::string, std::string> listed;
        for (std::sregex_iterator it(text.begin(), text.end(), row), end; it != end; ++it) {
            EXPECT_TRUE(listed.emplace((*it)[1], (*it)[2]).second) << guide.file << ": " << (*it)[1] << " twice";
        }
        for (std::size_t i = 0; i < LINT_KIND_COUNT; ++i) {
            const LintKindRow& kind = LINT_KINDS[i];
            const auto found = listed.find(kind.name);
            if (found == listed.end()) {
                ADD_FAILURE() << guide.file << " lacks the kind " << kind.name;
                continue;
            }
            EXPECT_EQ(found->second, kind.acceptable ? guide.yes : guide.no) << guide.file << ": " << kind.name;
            // Removing each matched row leaves only rows that name no kind for the loop below.
            listed.erase(found);
        }
        for (const auto& extra : listed) ADD_FAILURE() << guide.file << " lists " << extra.first << ", no kind";
    }
}

}  // namespace
