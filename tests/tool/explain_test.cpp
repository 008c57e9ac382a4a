// --explain tells the check's own record; on many generated configurations
// and fields its lines must fit the verdict, and every rule it names must
// really allow the entry it is named for.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "check_record.h"
#include "config_parse.h"
#include "explain.h"
#include "field_match.h"
#include "platform.h"
#include "recipient_check.h"

namespace {

class Explain : public ::testing::Test {
protected:
    void SetUp() override
    {
        setNoticeReceiver([this](const std::string& text, const std::string&) { notices.push_back(text); });
    }
    void TearDown() override { setNoticeReceiver(nullptr); }

    std::vector<std::string> notices;
};

const char* const ADDRESS_PATTERNS[] = {"^a@x$", "^b@x$", "@y$", "a", "^$", "x\r$", "^a@x\r$", ".*", "^[ab]@x$"};
const char* const SENDER_PATTERNS[] = {"S1", "S2", "^S1$", "S", "(", "^$"};
const char* const ENTRIES[] = {"a@x", "b@x", "a@y", "c@z", "", "a@x\r", "b@y\r", "a"};
const char* const KEYS[] = {"ALL", "TO", "CC", "BCC"};
const char* const SENDERS[] = {"S1", "S2", "S1S2", "", "T"};

template <typename T, std::size_t N>
const T& pick(std::mt19937& random, const T (&items)[N])
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string randomConfig(std::mt19937& random)
{
    std::string text;
    const int sections = std::uniform_int_distribution<int>(0, 3)(random);
    for (int s = 0; s <= sections; ++s) {
        if (s > 0) text += std::string("[") + pick(random, SENDER_PATTERNS) + "]\n";
        const int rules = std::uniform_int_distribution<int>(0, 3)(random);
        for (int r = 0; r < rules; ++r) {
            text += std::string(pick(random, KEYS)) + "=" + pick(random, ADDRESS_PATTERNS) + "\n";
        }
    }
    return text;
}

std::string randomField(std::mt19937& random)
{
    std::string text;
    const int entries = std::uniform_int_distribution<int>(0, 3)(random);
    for (int e = 0; e < entries; ++e) {
        text += pick(random, ENTRIES);
        const int ending = std::uniform_int_distribution<int>(0, 3)(random);
        if (e + 1 < entries || ending > 0) text += ending == 2 ? "\r\n" : ending == 3 ? "\n\n" : "\n";
    }
    return text;
}

unsigned countEntries(const std::string& field)
{
    return forEachEntry(field, [](const char*, const char*) { return true; });
}

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

// Searches the rule where the record says it allowed the entry: it must be
// on the list named, of the rule set named, and find the entry.
bool ruleAllows(const AllowListConfig& config, std::size_t f, const EntryDecision& d)
{
    const RuleSet& rules = d.section ? *d.section->rules : *config.defaultRules;
    const PatternList& list = d.allList ? rules.all : rules.*RECIPIENT_FIELDS[f].own;
    bool onList = false;
    for (const PatternRule& rule : list) onList = onList || &rule == d.rule;
    return onList && patternFound(*d.rule->pattern, d.entry);
}

TEST_F(Explain, FitsTheVerdictOnGeneratedCases)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 20000; ++round) {
        AllowListConfig config;
        const std::string configText = randomConfig(random);
        parseConfig(configText, config);
        const std::string from = pick(random, SENDERS);
        const std::string to = randomField(random), cc = randomField(random), bcc = randomField(random);

        const bool verdict = checkRecipients(config, from, to, cc, bcc);
        CheckRecord record;
        ASSERT_EQ(checkRecipients(config, from, to, cc, bcc, &record), verdict) << configText;
        const std::vector<std::string> lines = explainRecord(config, from, record, OutputEncoding::Utf8);
        std::string shown = "configuration:\n" + configText + "from " + from + "\nlines:\n";
        for (const std::string& line : lines) shown += line + "\n";

        // One line per entry, and the sender's when sections were tried.
        const std::size_t entries = countEntries(to) + countEntries(cc) + countEntries(bcc);
        const bool senderTold = !config.senderRules.empty() && (!verdict || !record.selected.empty());
        ASSERT_EQ(lines.size(), entries + (senderTold ? 1 : 0)) << shown;
        if (senderTold) {
            EXPECT_EQ(lines.back().rfind("sender \"", 0), 0u) << shown;
            EXPECT_EQ(contains(lines.back(), "selects no section"), record.selected.empty()) << shown;
        }
        for (std::size_t i = 0; i < entries; ++i) {
            const std::string& line = lines[i];
            if (verdict) {
                EXPECT_TRUE(contains(line, ": allowed by ")) << shown;
                EXPECT_FALSE(contains(line, "but that section")) << shown;
            } else {
                // A refused send: no section allowed everything, so no line may
                // claim a section as the decider without the reservation.
                EXPECT_FALSE(contains(line, ": allowed by section") && !contains(line, "but that section")) << shown;
            }
        }
        for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
            for (const EntryDecision& d : record.entries[f]) {
                if (d.rule) {
                    EXPECT_TRUE(ruleAllows(config, f, d)) << shown << "entry " << d.entry;
                }
            }
        }
    }
}

TEST_F(Explain, NamesListPatternAndLines)
{
    AllowListConfig config;
    parseConfig("ALL=^a@x$\n"
                "CC=^c@z$\n"
                "[S1]\n"
                "BCC=^b@y$\n",
                config);
    CheckRecord record;
    EXPECT_FALSE(checkRecipients(config, "S1", "a@x\n", "c@z", "b@y\r\nq@q", &record));
    const std::vector<std::string> want = {
        "to \"a@x\": allowed by the default rules: ALL pattern \"^a@x$\" (line 1)",
        "cc \"c@z\": allowed by the default rules: CC pattern \"^c@z$\" (line 2)",
        "bcc \"b@y\": allowed by section \"S1\" (line 3): BCC pattern \"^b@y$\" (line 4), but that section does not "
        "allow every entry",
        "bcc \"q@q\": not allowed by any rule",
        "sender \"S1\": selects section \"S1\" (line 3)",
    };
    EXPECT_EQ(explainRecord(config, "S1", record, OutputEncoding::Utf8), want);
}

// Each search that gave up on the way to the verdict is told after the
// entries: the rule or the section, and what it was searched in.
TEST_F(Explain, NamesEachSearchThatGaveUp)
{
    const std::string xs(40, 'x');
    const std::string as = std::string(40, 'a') + "!";
    struct Case {
        const char* name;
        std::string config;
        std::string from, to, cc;
        std::vector<std::string> want;  // the gave-up lines, each up to the library's message
    } cases[] = {
        {"a default rule", "TO=(x+x+)+y\n", "s", xs, "",
         {"to \"" + xs + "\": the pattern library gave up on TO pattern \"(x+x+)+y\" (line 1) of the default rules ("}},
        {"the ALL list, then the Cc list", "ALL=(x+x+)+y\nCC=(x+x+)+y\n", "s", "", xs,
         {"cc \"" + xs + "\": the pattern library gave up on ALL pattern \"(x+x+)+y\" (line 1) of the default rules (",
          "cc \"" + xs + "\": the pattern library gave up on CC pattern \"(x+x+)+y\" (line 2) of the default rules ("}},
        {"a section's own list", "TO=^ok$\n[^s$]\nALL=^ok$\nTO=^(x+x+)+y$\n", "s", xs, "",
         {"to \"" + xs + "\": the pattern library gave up on TO pattern \"^(x+x+)+y$\" (line 4) of section \"^s$\" "
          "(line 2) ("}},
        {"a sender pattern", "TO=^ok$\n[^(a+)+$]\nTO=.*\n", as, "x", "",
         {"sender \"" + as + "\": the pattern library gave up on the sender pattern of section \"^(a+)+$\" "
          "(line 2) ("}},
        {"a section never reached: the default rules allow", "TO=^x+$\n[^(a+)+$]\nTO=.*\n", as, xs, "", {}},
        {"every search ends", "TO=^ok$\n", "s", xs, "", {}},
    };
    for (const Case& c : cases) {
        AllowListConfig config;
        parseConfig(c.config, config);
        CheckRecord record;
        checkRecipients(config, c.from, c.to, c.cc, "", &record);
        const std::vector<std::string> lines = explainRecord(config, c.from, record, OutputEncoding::Utf8);
        ASSERT_GE(lines.size(), c.want.size()) << c.name;
        const std::size_t first = lines.size() - c.want.size();
        for (std::size_t i = 0; i < first; ++i) {
            EXPECT_FALSE(contains(lines[i], "gave up")) << c.name << ": " << lines[i];
        }
        for (std::size_t i = 0; i < c.want.size(); ++i) {
            const std::string& got = lines[first + i];
            EXPECT_EQ(got.substr(0, c.want[i].size()), c.want[i]) << c.name;
            EXPECT_TRUE(contains(got, "complexity")) << c.name << ": " << got;
        }
    }
}

}  // namespace
