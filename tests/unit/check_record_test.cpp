// The record of one evaluation: what decided each entry, which sections
// selected the sender, which searches gave up; and what a search that gives
// up does to the verdict and the notice (it counts as "not found").
#include <gtest/gtest.h>

#include <string>

#include "check_record.h"
#include "test_support.h"

using namespace testing_support;

namespace {

const std::string LONG_X(40, 'x');  // (x+x+)+y gives up on it
const std::string LONG_A = std::string(40, 'a') + "!";  // ^(a+)+$ gives up on it

// The verdict and its record as one line: each entry with the line of its
// rule and the list ("-" when nothing allowed it), "@N" for a rule of the
// section on line N; the selected sections; each search that gave up on the
// way to the verdict; the notice (GENERAL, or the listed entries).
std::string describe(const CheckVerdict& verdict, const CheckRecord& record)
{
    std::string out = verdict.allowed ? "allowed" : "refused";
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        for (const EntryDecision& d : record.entries[f]) {
            out += std::string(" ") + RECIPIENT_FIELDS[f].name + ":" + d.entry.substr(0, 8) + "=";
            if (!d.rule) {
                out += "-";
                continue;
            }
            out += (d.allList ? "ALL" : RECIPIENT_FIELDS[f].key) + std::to_string(d.rule->line);
            if (d.section) out += "@" + std::to_string(d.section->line);
        }
    }
    out += " |";
    for (const SenderRule* section : record.selected) out += " sel" + std::to_string(section->line);
    out += " |";
    for (const GaveUpSearch& g : verdict.gaveUp) {
        out += g.rule ? " gave-up:" + std::to_string(g.rule->line)
                      : " gave-up:[" + std::to_string(g.section->line) + "]";
    }
    out += " |";
    if (!verdict.allowed) {
        if (verdict.listed.empty()) out += " GENERAL";
        for (const std::string& entry : verdict.listed) out += " " + entry;
    }
    return out;
}

struct RecordCase {
    const char* name;
    const char* config;
    std::string from, to, cc, bcc;
    const char* want;
};

const RecordCase CASES[] = {
    // What decided each entry.
    {"default ALL and own lists", "ALL=^a$\nCC=^c$\n", "s", "a", "c\na", "",
     "allowed to:a=ALL1 cc:c=CC2 cc:a=ALL1 | | |"},
    {"the earlier of two rules that both allow is named", "TO=^a\nTO=a$\n", "s", "a", "", "",
     "allowed to:a=TO1 | | |"},
    {"the allowing section's rules, the defaults' for the rest", "ALL=^a$\n[s]\nTO=^b$\n[s]\nALL=^b$\n", "s", "a\nb",
     "", "", "allowed to:a=ALL1 to:b=TO3@2 | sel2 | |"},
    {"a refusing section is named for what it allowed", "[s]\nTO=^b$\n", "s", "b\nz", "", "",
     "refused to:b=TO2@1 to:z=- | sel1 | | z"},
    // The check stops at z; the record goes on and finds that the section
    // allows y too, but lists only z.
    {"a refusing section's later entries are judged for the record only", "[s]\nTO=^[by]$\n", "s", "b\nz\ny", "",
     "", "refused to:b=TO2@1 to:z=- to:y=TO2@1 | sel1 | | z"},
    {"the first section that allowed an entry is named", "[s]\nTO=^b$\n[s]\nALL=^b$\nTO=^c$\n", "s", "b\nz", "", "",
     "refused to:b=TO2@1 to:z=- | sel1 sel3 | | z z"},
    {"no section selects the sender", "[t]\nTO=.*\n", "s", "z", "", "", "refused to:z=- | | | GENERAL"},

    // A search that gives up counts as not found for its rule.
    {"gave up, then allowed by a later rule", "TO=(x+x+)+y\nTO=^x+$\n", "s", LONG_X, "", "",
     "allowed to:xxxxxxxx=TO2 | | gave-up:1 |"},
    {"gave up on ALL, allowed by the own list", "ALL=(x+x+)+y\nBCC=^x+$\n", "s", "", "", LONG_X,
     "allowed bcc:xxxxxxxx=BCC2 | | gave-up:1 |"},
    {"gave up, then allowed by a section", "TO=(x+x+)+y\n[s]\nTO=^x+$\n", "s", LONG_X, "", "",
     "allowed to:xxxxxxxx=TO3@2 | sel2 | gave-up:1 |"},
    {"gave up and nothing else allows: the general notice", "TO=(x+x+)+y\n[s]\nTO=^nobody$\n", "s", LONG_X, "", "",
     "refused to:xxxxxxxx=- | sel2 | gave-up:1 | GENERAL"},
    {"a section's own list gives up", "[s]\nCC=(x+x+)+y\n", "s", "", LONG_X, "",
     "refused cc:xxxxxxxx=- | sel1 | gave-up:2 | GENERAL"},
    {"a sender pattern that gives up selects nothing; a later section can", "[^(a+)+$]\nTO=.*\n[^a]\nTO=^b$\n", LONG_A,
     "b", "", "", "allowed to:b=TO4@3 | sel3 | gave-up:[1] |"},
    {"a sender pattern that gives up, and no other section allows", "[^(a+)+$]\nTO=.*\n[^a]\nTO=^b$\n", LONG_A, "z",
     "", "", "refused to:z=- | sel3 | gave-up:[1] | GENERAL"},
    // The search past the check's stop gives up, but only the record ran
    // it: it is no search of the verdict, and the notice still lists z.
    {"a give-up only the record met changes nothing", "[s]\nTO=^b$\nTO=(x+x+)+y\n", "s", "z\n" + LONG_X, "", "",
     "refused to:z=- to:xxxxxxxx=- | sel1 | | z"},
};

TEST(CheckRecord, TellsWhatDecidedEachEntry)
{
    for (const RecordCase& c : CASES) {
        AllowListConfig config;
        parseText(config, c.config);
        CheckRecord record;
        const CheckVerdict verdict = evaluate(config, c.from, c.to, c.cc, c.bcc, &record);
        EXPECT_EQ(describe(verdict, record), c.want) << c.name;

        // Without a record, as the plug-in judges: the same verdict, the same
        // notice and the same searches that gave up.
        const CheckVerdict plain = evaluate(config, c.from, c.to, c.cc, c.bcc);
        EXPECT_EQ(describe(plain, record), c.want) << c.name << ", without a record";
    }
}

TEST(CheckRecord, GaveUpSearchesKeepTheirTextAndMessage)
{
    AllowListConfig config;
    parseText(config, "[^(a+)+$]\nTO=.*\nTO=(x+x+)+y\n");
    CheckVerdict verdict = evaluate(config, LONG_A, LONG_X);
    EXPECT_FALSE(verdict.allowed);
    ASSERT_EQ(verdict.gaveUp.size(), 1u);
    const GaveUpSearch& sender = verdict.gaveUp[0];
    EXPECT_EQ(sender.text, LONG_A);
    EXPECT_EQ(sender.rule, nullptr);
    ASSERT_NE(sender.section, nullptr);
    EXPECT_EQ(sender.section->name, "^(a+)+$");
    EXPECT_NE(sender.message.find("omplex"), std::string::npos) << sender.message;

    parseText(config, "ALL=^a$\nCC=(x+x+)+y\n");
    verdict = evaluate(config, "s", "", "q\n" + LONG_X);
    EXPECT_FALSE(verdict.allowed);
    ASSERT_EQ(verdict.gaveUp.size(), 1u);
    const GaveUpSearch& rule = verdict.gaveUp[0];
    EXPECT_EQ(rule.text, LONG_X);
    EXPECT_EQ(rule.field, 1u);
    EXPECT_FALSE(rule.allList);
    ASSERT_NE(rule.rule, nullptr);
    EXPECT_EQ(rule.rule->source, "(x+x+)+y");
    EXPECT_EQ(rule.section, nullptr);
}

}  // namespace
