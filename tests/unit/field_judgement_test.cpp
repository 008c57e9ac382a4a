// One recipient field judged by one list of patterns, through the real check
// at every place where a list judges a field: the default rules' ALL list
// and the field's own list (which leave to the sections the entries they do
// not allow), a section's ALL list (the same, on the section's own view),
// and a section's own list (which stops at the first entry it refuses and
// names that entry in the notice).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "check_record.h"
#include "test_support.h"

using namespace testing_support;

namespace {

using Entries = std::vector<std::string>;

struct FieldCase {
    const char* name;
    std::initializer_list<const char*> patterns;  // the list, in order
    std::string field;                            // the To field's text
    bool wantPass;                                // the list passes the field
    Entries wantLeft;  // the entries that no pattern allows, as judged, in field order
};

// A rule on a list that no case fills, so that the rule set exists when the
// list under test is empty.
const char UNUSED_RULE[] = "BCC=^unused$\n";

std::string ruleLines(const char* key, std::initializer_list<const char*> patterns)
{
    std::string lines = UNUSED_RULE;
    for (const char* pattern : patterns) lines += std::string(key) + "=" + pattern + "\n";
    return lines;
}

struct Outcome {
    bool allowed = false;
    Entries left;             // the entries that no rule allowed, from the record
    Entries listed;           // what the notice lists
    std::vector<bool> byAll;  // for each allowed entry: an ALL list allowed it
};

// The check of a send whose only recipient field is `to`, with its record;
// the evaluation without a record must give the same verdict.
Outcome judgeTo(const std::string& configText, const std::string& to)
{
    AllowListConfig config;
    parseText(config, configText);
    CheckRecord record;
    const CheckVerdict verdict = evaluate(config, "s", to, "", "", &record);
    const CheckVerdict plain = evaluate(config, "s", to);
    EXPECT_EQ(plain.allowed, verdict.allowed) << "keeping a record changed the verdict";
    EXPECT_EQ(plain.listed, verdict.listed) << "keeping a record changed the notice";
    Outcome out;
    out.allowed = verdict.allowed;
    out.listed = verdict.listed;
    for (const EntryDecision& d : record.entries[0]) {
        if (d.rule) {
            out.byAll.push_back(d.allList);
        } else {
            out.left.push_back(d.entry);
        }
    }
    return out;
}

const FieldCase FIELD_CASES[] = {
    {"empty field passes an empty list", {}, "", true, {}},
    {"non-empty field never passes an empty list", {}, "x\n", false, {"x"}},
    {"empty list leaves every entry", {}, "a\r\nb", false, {"a", "b"}},
    {"every entry allowed", {"^a$", "^b$"}, "a\r\nb\r\n", true, {}},
    {"CR LF entries: refused Y without its CR", {"^X$"}, "X\r\nY\r\n", false, {"Y"}},
    {"last entry without line feed is tried", {"^X$"}, "X\r\nY", false, {"Y"}},
    {"two CRs lose only the last", {"^X\\r$"}, "X\r\r\n", true, {}},
    {"lone CR LF is the empty entry, allowed by an optional pattern", {"^(a)?$"}, "\r\n", true, {}},
    {"lone CR LF is the empty entry, left and named when refused", {"^a$"}, "\r\n", false, {""}},
    {"refused entries left in field order", {"^b$"}, "a\nb\nc", false, {"a", "c"}},
    {"empty entry and CR-ended entry stay themselves", {"^z$"}, "\r\nx\r\r\n", false, {"", "x\r"}},
    {"X allowed, Y and Z refused: only Y is named", {"^X$"}, "X\nY\nZ\n", false, {"Y", "Z"}},
    {"a section names nothing after the first refusal", {"^a$"}, "a\nq\nr\n", false, {"q", "r"}},
    {"X allowed by the second pattern, Y and Z left", {"^A$", "^X$"}, "X\nY\nZ", false, {"Y", "Z"}},
    {"all allowed", {"@office$"}, "a@office\r\nb@office\r\n", true, {}},
    // A field whose text holds no entry: nothing is tried, nothing passes.
    {"only line feeds", {".*"}, "\n\n", false, {}},
    {"one line feed", {".*"}, "\n", false, {}},
    {"empty lines are skipped", {"^a$"}, "\na\n\na\n", true, {}},
    {"unanchored pattern allows any entry containing it", {"example\\.com"}, "evil@example.com.attacker.net",
     true, {}},
    {"patterns are case-sensitive", {"^ann@office$"}, "ANN@office", false, {"ANN@office"}},
    {"entries are not trimmed", {"^ann@office$"}, " ann@office", false, {" ann@office"}},
    // ^ and $ hold only at the ends of the whole entry, not at an inner CR
    // or form feed: an entry cannot slip a line break past them.
    {"inner CR does not satisfy anchors", {"^ann@office$"}, "evil@x\rann@office", false, {"evil@x\rann@office"}},
    {"inner form feed does not satisfy anchors", {"^ann@office$"}, "ann@office\fevil@x", false,
     {"ann@office\fevil@x"}},
    // Entries at the edges of the line format reach the next list (the own
    // list, the sections) as themselves.
    {"plain entries left", {"^ok$"}, "a\r\nb\nok", false, {"a", "b"}},
    {"the empty entry left", {"^ok$"}, "\r\nok\n", false, {""}},
    {"an entry that keeps one CR left", {"^ok$"}, "a\r\r\nok", false, {"a\r"}},
    {"an entry of two CRs after the line end's", {"^ok$"}, "\r\r\r\n", false, {"\r\r"}},
    {"mixed edges left", {"^ok$"}, "\r\na\r\r\nb", false, {"", "a\r", "b"}},
};

TEST(FieldJudgement, OneListAtEveryPlace)
{
    for (const FieldCase& c : FIELD_CASES) {
        SCOPED_TRACE(c.name);
        const bool hasPatterns = c.patterns.size() > 0;
        // An ALL list leaves to the field's own list (empty here) what it did
        // not allow; a field it left nothing of passes, the field of line
        // feeds included.
        const bool passAfterAll = c.wantPass || (hasPatterns && c.wantLeft.empty());

        const Outcome own = judgeTo(ruleLines("TO", c.patterns), c.field);
        EXPECT_EQ(own.allowed, c.wantPass) << "default rules, own list";
        EXPECT_EQ(own.left, c.wantLeft) << "default rules, own list";
        EXPECT_EQ(own.listed, Entries()) << "the default rules never name an entry";
        EXPECT_EQ(own.byAll, std::vector<bool>(own.byAll.size(), false)) << "default rules, own list";

        const Outcome all = judgeTo(ruleLines("ALL", c.patterns), c.field);
        EXPECT_EQ(all.allowed, passAfterAll) << "default rules, ALL list";
        EXPECT_EQ(all.left, c.wantLeft) << "default rules, ALL list";
        EXPECT_EQ(all.listed, Entries()) << "the default rules never name an entry";
        EXPECT_EQ(all.byAll, std::vector<bool>(all.byAll.size(), true)) << "default rules, ALL list";

        // A section's own list stops at the first entry it refuses and names
        // it; an empty list, or a field that holds no entry, refuses without
        // a name.
        const Outcome stop = judgeTo("[s]\n" + ruleLines("TO", c.patterns), c.field);
        EXPECT_EQ(stop.allowed, c.wantPass) << "section, own list";
        const Entries first = c.wantLeft.empty() || !hasPatterns ? Entries() : Entries{c.wantLeft.front()};
        EXPECT_EQ(stop.listed, first) << "section, own list";

        // A section's ALL list, with no own list after it, names nothing.
        const Outcome sectionAll = judgeTo("[s]\n" + ruleLines("ALL", c.patterns), c.field);
        EXPECT_EQ(sectionAll.allowed, passAfterAll) << "section, ALL list";
        EXPECT_EQ(sectionAll.left, c.wantLeft) << "section, ALL list";
        EXPECT_EQ(sectionAll.listed, Entries()) << "section, ALL list";
    }
}

}  // namespace
