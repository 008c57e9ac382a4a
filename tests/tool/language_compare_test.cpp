// The comparison of two configurations over every send: a table of edits
// with what each must report (changes by kind, field and number of entries,
// proven unchanged, or not proven with the line that keeps it so), and a
// differential run in which nothing proven unchanged may judge a send
// differently under the two files.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "language_compare.h"
#include "send_verdict.h"
#include "test_support.h"
#include "verdict_model.h"

namespace {

using testing_support::parseText;

struct WantedChange {
    bool newlyAllowed;
    const char* field;    // "to", "cc" or "bcc": the first field of the send that holds text
    std::size_t entries;  // how many entries the send needs (0: that field holds only line feeds)
};

struct CompareCase {
    const char* name;
    const char* before;
    const char* after;
    // NotProvenLong: proven for entries up to PROVEN_ENTRY_BYTES, not beyond.
    enum { Unchanged, Changed, NotProven, NotProvenLong } want;
    std::vector<WantedChange> changes;  // Changed: each must be among the changes found
    unsigned inexactLine = 0;           // NotProven, NotProvenLong: the line named
    bool noticeChanges = false;         // Changed: a changed notice must be among them
};

const char PARTNER[] = "TO=^[^@\\s]+@example\\.com$\n[^taro@example\\.com$]\nTO=^[^@\\s]+@partner-c\\.example\\.org$\n";

const CompareCase CASES[] = {
    {"a partner line widened to a bare domain", PARTNER,
     "TO=^[^@\\s]+@example\\.com$\n[^taro@example\\.com$]\nTO=partner-c\\.example\\.org\n", CompareCase::Changed,
     {{true, "to", 1}}},
    {"a default line narrowed", "ALL=^[^@\\s]+@example\\.com$\n", "ALL=^[a-z]+@example\\.com$\n",
     CompareCase::Changed, {{false, "to", 1}, {false, "cc", 1}, {false, "bcc", 1}}},
    {"a Cc line gains an address", "CC=^a@x$\n", "CC=^a@x$|^b@x$\n", CompareCase::Changed, {{true, "cc", 1}}},
    {"an alternation written as a class", "TO=^(a|b)@x\\.example$\n", "TO=^[ab]@x\\.example$\n",
     CompareCase::Unchanged, {}},
    {"a rule written twice", "TO=^a@x$\n[^s$]\nCC=^b@y$\n", "TO=^a@x$\nTO=^a@x$\n[^s$]\nCC=^b@y$\nCC=^b@y$\n",
     CompareCase::Unchanged, {}},
    {"a comment added", "TO=^a@x$\n", "# the office\nTO=^a@x$\n", CompareCase::Unchanged, {}},
    // A field of line feeds alone passes a rule set with an ALL list and
    // fails one with field lists only.
    {"a rule moved from ALL to every field's own list", "ALL=^a@x$\n", "TO=^a@x$\nCC=^a@x$\nBCC=^a@x$\n",
     CompareCase::Changed, {{false, "to", 0}, {false, "cc", 0}, {false, "bcc", 0}}},
    {"and back", "TO=^a@x$\nCC=^a@x$\nBCC=^a@x$\n", "ALL=^a@x$\n", CompareCase::Changed, {{true, "cc", 0}}},
    {"the same in a section", "[^s$]\nALL=^a@x$\n", "[^s$]\nTO=^a@x$\nCC=^a@x$\nBCC=^a@x$\n",
     CompareCase::Changed, {{false, "bcc", 0}}},
    {"a section's ALL behind a default pass that takes every entry", "TO=^a@x$\n[^s$]\nALL=^z@z$\n",
     "TO=^a@x$\n[^s$]\nTO=^z@z$\n", CompareCase::Changed, {{false, "cc", 0}}},
    // A search the library gives up on long entries only counts as not
    // found there: the same language is no proof.
    {"a pattern that gives up on long entries against one of the same language", "ALL=^(?:a*a*b|a*)$\n",
     "ALL=^(?:a*b|a*)$\n", CompareCase::NotProvenLong, {}, 1},
    {"a repeated group against a class", "ALL=^([a-z0-9]|\\.)+@x\\.com$\n", "ALL=^[a-z0-9.]+@x\\.com$\n",
     CompareCase::NotProvenLong, {}, 1},
    {"a section reworded beside a repeated group that both files hold alike",
     "ALL=^([a-z]|\\.)+@x\\.com$\n[^s$]\nTO=^a@y$\n", "ALL=^([a-z]|\\.)+@x\\.com$\n[^s$]\nTO=^(a)@y$\n",
     CompareCase::Unchanged, {}},
    {"a sub-domain group made atomic keeps the proof for every entry",
     "[^s$]\nTO=^[^@\\s]+@(?>[a-z0-9-]+\\.)*example\\.com$\nCC=^a@y$\n",
     "[^s$]\nTO=^[^@\\s]+@(?>[a-z0-9-]+\\.)*example\\.com$\nCC=^(a)@y$\n", CompareCase::Unchanged, {}},
    {"but not where it repeats a plain group", "[^s$]\nTO=^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$\nCC=^a@y$\n",
     "[^s$]\nTO=^[^@\\s]+@([a-z0-9-]+\\.)*example\\.com$\nCC=^(a)@y$\n", CompareCase::NotProvenLong, {}, 2},
    {"a repeated group kept as it was", "ALL=^([a-z0-9]|\\.)+@x\\.com$\n",
     "# the office\nALL=^([a-z0-9]|\\.)+@x\\.com$\nALL=^([a-z0-9]|\\.)+@x\\.com$\n", CompareCase::Unchanged, {}},
    // Notices: a section's own list names a refused entry, its ALL list
    // does not.
    {"a section's TO line moved to ALL", "[^s$]\nTO=^a@x$\n", "[^s$]\nALL=^a@x$\n", CompareCase::Changed,
     {{true, "cc", 1}}, 0, true},
    {"a section's last rule of a field deleted", "[^s$]\nTO=^a@x$\nBCC=^b@x$\n", "[^s$]\nTO=^a@x$\n",
     CompareCase::Changed, {{false, "bcc", 1}}, 0, true},
    {"two sections of one sender merged into one", "[^s$]\nTO=^a@x$\n[^s$]\nTO=^b@y$\n",
     "[^s$]\nTO=^a@x$\nTO=^b@y$\n", CompareCase::Changed, {{true, "to", 2}}},
    {"one section split in two", "[^s$]\nTO=^a@x$\nCC=^b@y$\n", "[^s$]\nTO=^a@x$\n[^s$]\nCC=^b@y$\n",
     CompareCase::Changed, {{false, "to", 2}}},
    {"a rule moved to another section of the same sender", "[^s$]\nTO=^a@x$\nTO=^b@y$\n[s]\nTO=^c@z$\n",
     "[^s$]\nTO=^a@x$\n[s]\nTO=^c@z$\nTO=^b@y$\n", CompareCase::Changed, {{false, "to", 2}, {true, "to", 2}}},
    {"a section's sender pattern unanchored", "[^boss@x$]\nTO=^p@y$\n", "[boss@x]\nTO=^p@y$\n",
     CompareCase::Changed, {{true, "to", 1}}},
    {"the default rules deleted", "TO=^a@x$\n[^s$]\nCC=^b@y$\n", "[^s$]\nCC=^b@y$\n", CompareCase::Changed,
     {{false, "to", 1}}},
    {"sections reordered", "[^s$]\nTO=^a@x$\n[^t$]\nTO=^b@x$\n", "[^t$]\nTO=^b@x$\n[^s$]\nTO=^a@x$\n",
     CompareCase::Unchanged, {}},
    {"a back-reference in the new file", "TO=^a@x$\n", "TO=^a@x$\nTO=^(b)\\1@x$\n", CompareCase::NotProven, {}, 2},
    // Every change shown is confirmed under both files, also where the old
    // file holds a pattern the analysis only approximates.
    {"a back-reference in the old file, a line deleted beside it", "TO=^(a)\\1@x$\nTO=^b@x$\nCC=^(a)\\1@x$\n",
     "TO=^(a)\\1@x$\nCC=^(a)\\1@x$\n", CompareCase::NotProven, {}, 1},
    {"a look-ahead in a section's sender pattern of the old file", "[^(?=b)boss$]\nTO=^a@x$\n", "TO=^q@q$\n",
     CompareCase::Changed, {{false, "to", 1}}},
};

void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }

class LanguageCompare : public ::testing::TestWithParam<CompareCase> {};

// The name of the first field of `send` that holds any text.
std::string firstFieldOf(const Send& send)
{
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        if (!send.fields[f].empty()) return RECIPIENT_FIELDS[f].name;
    }
    return "";
}

std::vector<std::string> sortedListed(const CheckVerdict& verdict)
{
    std::vector<std::string> listed = verdict.listed;
    std::sort(listed.begin(), listed.end());
    return listed;
}

// Both files refuse `send`, and their notices name other entries.
bool noticesDiffer(const AllowListConfig& before, const AllowListConfig& after, const Send& send)
{
    const CheckVerdict was = checkVerdict(before, send);
    const CheckVerdict is = checkVerdict(after, send);
    return !was.allowed && !is.allowed && sortedListed(was) != sortedListed(is);
}

TEST_P(LanguageCompare, ReportsWhatTheEditChanges)
{
    const CompareCase& c = GetParam();
    AllowListConfig before, after;
    parseText(before, c.before);
    parseText(after, c.after);
    const LanguageComparison comparison = compareLanguages(before, after);

    // Every change reported is one the check shows under both files.
    for (const LanguageChange& change : comparison.changes) {
        ASSERT_FALSE(change.senders.empty());
        for (const ChangedSenders& senders : change.senders) {
            EXPECT_EQ(checkAllows(before, senders.send), !change.newlyAllowed) << c.name;
            EXPECT_EQ(checkAllows(after, senders.send), change.newlyAllowed) << c.name;
        }
    }
    for (const NoticeChange& change : comparison.notices) {
        for (const ChangedSenders& senders : change.senders) {
            EXPECT_TRUE(noticesDiffer(before, after, senders.send)) << c.name;
        }
    }
    EXPECT_TRUE(comparison.unconfirmed.empty()) << c.name;
    EXPECT_TRUE(comparison.unconfirmedNotices.empty()) << c.name;
    switch (c.want) {
    case CompareCase::Unchanged:
        EXPECT_TRUE(comparison.proven()) << c.name;
        EXPECT_TRUE(comparison.changes.empty()) << c.name;
        EXPECT_TRUE(comparison.notices.empty()) << c.name;
        break;
    case CompareCase::Changed:
        for (const WantedChange& wanted : c.changes) {
            bool found = false;
            for (const LanguageChange& change : comparison.changes) {
                found = found || (change.newlyAllowed == wanted.newlyAllowed &&
                                  firstFieldOf(change.senders.front().send) == wanted.field &&
                                  change.entries.size() == wanted.entries);
            }
            EXPECT_TRUE(found) << c.name << ": no " << (wanted.newlyAllowed ? "newly allowed " : "newly refused ")
                               << wanted.field << " change of " << wanted.entries << " entries";
        }
        if (c.noticeChanges) {
            EXPECT_FALSE(comparison.notices.empty()) << c.name;
        }
        break;
    case CompareCase::NotProven:
        EXPECT_FALSE(comparison.proven()) << c.name;
        ASSERT_FALSE(comparison.inexact.empty()) << c.name;
        EXPECT_EQ(comparison.inexact.front().line, c.inexactLine) << c.name;
        break;
    case CompareCase::NotProvenLong:
        EXPECT_FALSE(comparison.proven()) << c.name;
        EXPECT_TRUE(comparison.inexact.empty()) << c.name;
        EXPECT_TRUE(comparison.changes.empty()) << c.name;
        ASSERT_FALSE(comparison.longEntries.empty()) << c.name;
        EXPECT_EQ(comparison.longEntries.front().line, c.inexactLine) << c.name;
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, LanguageCompare, ::testing::ValuesIn(CASES));

TEST(LanguageCompareExample, TheWidenedPartnerLineLetsALookAlikeDomainThrough)
{
    AllowListConfig before, after;
    parseText(before, PARTNER);
    parseText(after, "TO=^[^@\\s]+@example\\.com$\n[^taro@example\\.com$]\nTO=partner-c\\.example\\.org\n");
    const LanguageComparison comparison = compareLanguages(before, after);
    ASSERT_EQ(comparison.changes.size(), 1u);
    const LanguageChange& change = comparison.changes.front();
    EXPECT_TRUE(change.newlyAllowed);
    EXPECT_EQ(change.senders.front().send.from, "taro@example.com");
    ASSERT_EQ(change.senders.front().after.size(), 1u);
    EXPECT_EQ(change.senders.front().after.front()->line, 2u);
    const std::string& entry = change.entries.front().second;
    EXPECT_NE(entry.find("partner-c.example.org"), std::string::npos) << entry;
}

// Seven sections that each allow entries holding one letter split the
// entries into 2^7 classes, past a budget of 64: the comparison says it is
// not proven and falls back to example sends, which still find the letter
// that the edit moved.
TEST(LanguageCompareBudget, PastTheBudgetExampleSendsStillFindAChange)
{
    std::string beforeText, afterText;
    for (char letter = 'a'; letter < 'a' + 7; ++letter) {
        beforeText += std::string("[s") + letter + "]\nTO=" + letter + "\n";
        afterText += std::string("[s") + letter + "]\nTO=" + (letter == 'g' ? 'z' : letter) + "\n";
    }
    AllowListConfig before, after;
    parseText(before, beforeText);
    parseText(after, afterText);
    const LanguageComparison comparison = compareLanguages(before, after, 64);
    EXPECT_FALSE(comparison.overBudget.empty());
    EXPECT_FALSE(comparison.proven());
    ASSERT_FALSE(comparison.changes.empty());
    for (const LanguageChange& change : comparison.changes) {
        for (const ChangedSenders& senders : change.senders) {
            EXPECT_EQ(checkAllows(before, senders.send), !change.newlyAllowed);
            EXPECT_EQ(checkAllows(after, senders.send), change.newlyAllowed);
        }
    }
}

// Random small configurations and random edits of them: what is proven
// unchanged must judge every send of a pool alike under both files, and
// every change reported must be the check's verdict under the new file.
const char* const PATTERNS[] = {"^a@x$", "^b@x$", "@y$", "a", "^$", "^[ab]@x$", "x$", "^a@x\r$"};
const char* const SENDER_PATTERNS[] = {"s", "^s$", "t", "^st$"};
const char* const KEYS[] = {"ALL", "TO", "CC", "BCC"};
const char* const ENTRIES[] = {"a@x", "b@x", "a@y", "c@z", "", "a@x\r", "a", "zx"};
const char* const SENDERS[] = {"s", "st", "", "t", "ts"};

template <typename T, std::size_t N>
const T& pick(std::mt19937& random, const T (&items)[N])
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string randomConfig(std::mt19937& random)
{
    std::string text;
    const int sections = std::uniform_int_distribution<int>(0, 2)(random);
    for (int s = 0; s <= sections; ++s) {
        if (s > 0) text += std::string("[") + pick(random, SENDER_PATTERNS) + "]\n";
        const int rules = std::uniform_int_distribution<int>(0, 3)(random);
        for (int r = 0; r < rules; ++r) text += std::string(pick(random, KEYS)) + "=" + pick(random, PATTERNS) + "\n";
    }
    return text;
}

Send randomSend(std::mt19937& random)
{
    Send send;
    send.from = pick(random, SENDERS);
    for (std::string& field : send.fields) {
        std::vector<std::string> entries;
        const int count = std::uniform_int_distribution<int>(0, 2)(random);
        for (int e = 0; e < count; ++e) entries.push_back(pick(random, ENTRIES));
        field = fieldTextOf(entries);
    }
    return send;
}

TEST(LanguageCompareDifferential, ProvenUnchangedMeansNoSendChanges)
{
    std::mt19937 random(20261213);
    int proven = 0, changed = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string beforeText = randomConfig(random);
        const std::string afterText = round % 3 == 0 ? beforeText + "# edited\n" : randomConfig(random);
        AllowListConfig before, after;
        parseText(before, beforeText);
        parseText(after, afterText);
        const LanguageComparison comparison = compareLanguages(before, after);
        ASSERT_TRUE(comparison.proven()) << beforeText << "->\n" << afterText;
        for (const LanguageChange& change : comparison.changes) {
            for (const ChangedSenders& senders : change.senders) {
                ASSERT_EQ(checkAllows(after, senders.send), change.newlyAllowed) << beforeText << "->\n" << afterText;
            }
        }
        if (!comparison.changes.empty()) {
            ++changed;
            continue;
        }
        ++proven;
        for (int s = 0; s < 200; ++s) {
            const Send send = randomSend(random);
            ASSERT_EQ(checkAllows(before, send), checkAllows(after, send))
                << beforeText << "->\n" << afterText << "from \"" << send.from << "\" to \"" << send.fields[0]
                << "\" cc \"" << send.fields[1] << "\" bcc \"" << send.fields[2] << "\"";
        }
    }
    // Both outcomes must have been exercised for the run to mean anything.
    EXPECT_GT(proven, 50);
    EXPECT_GT(changed, 50);
}

// Past the budget, the example sends still come from a sender that no
// section selects, where a change to the default rules that every section
// hides from its own senders shows.
TEST(LanguageCompareBudget, ADefaultChangeThatEverySectionHidesIsFoundForOtherSenders)
{
    // Every section selects the empty sender too.
    std::string beforeText = "TO=^d@x$\n", afterText;
    for (char letter = 'a'; letter < 'a' + 7; ++letter) {
        const std::string section = std::string("[^$|s") + letter + "]\nTO=" + letter + "\nTO=^d@x$\n";
        beforeText += section;
        afterText += section;
    }
    AllowListConfig before, after;
    parseText(before, beforeText);
    parseText(after, afterText);
    const LanguageComparison comparison = compareLanguages(before, after, 64);
    EXPECT_FALSE(comparison.overBudget.empty());
    bool found = false;
    for (const LanguageChange& change : comparison.changes) {
        for (const ChangedSenders& senders : change.senders) {
            EXPECT_TRUE(checkAllows(before, senders.send));
            EXPECT_FALSE(checkAllows(after, senders.send));
            found = found || (senders.after.empty() && senders.send.fields[0] == "d@x");
        }
    }
    EXPECT_TRUE(found) << "no newly refused d@x from a sender that selects no section";
}

}  // namespace
