// The rules around the check of one send that the plug-in's event and the
// dry run share: which sends are checked, when the configuration is
// refreshed, and what a send comes to when the check ends by an error.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "check_record.h"
#include "send_rules.h"
#include "test_support.h"

using namespace testing_support;

namespace {

int refreshes = 0;
bool countRefresh()
{
    ++refreshes;
    return true;
}
bool refreshOutOfMemory() { throw std::bad_alloc(); }
bool refreshThrowingSomethingElse() { throw 7; }

TEST(SendRules, OnlyASendWithoutAnyRecipientGoesOutUnchecked)
{
    const ProcessWideRules rules("");  // a configuration that allows nothing
    refreshes = 0;
    const SendJudgement none = judgeSend(SendTexts{"me", {"", "", ""}}, countRefresh);
    EXPECT_EQ(none.end, SendEnd::Unchecked);
    EXPECT_TRUE(none.verdict.allowed);
    EXPECT_EQ(refreshes, 0) << "a send without recipients must not touch the configuration";

    // Any one field with text is a recipient, even one that holds no entry.
    const SendTexts withOne[] = {
        {"me", {"a", "", ""}}, {"me", {"", "c", ""}}, {"me", {"", "", "b"}}, {"me", {"\n", "", ""}}};
    for (const SendTexts& send : withOne) {
        refreshes = 0;
        const SendJudgement judged = judgeSend(send, countRefresh);
        EXPECT_EQ(judged.end, SendEnd::Judged);
        EXPECT_FALSE(judged.verdict.allowed);
        EXPECT_TRUE(judged.verdict.listed.empty());
        EXPECT_EQ(refreshes, 1) << "the configuration is refreshed once before the check";
    }
}

TEST(SendRules, TheVerdictAndRecordAreTheEvaluations)
{
    const ProcessWideRules rules("TO=^a$\n[s]\nTO=^b$\n");
    const SendTexts send{"s", {"a\nz", "", ""}};
    CheckRecord record;
    const SendJudgement judged = judgeSend(send, nullptr, &record);
    EXPECT_EQ(judged.end, SendEnd::Judged);
    EXPECT_EQ(noticeOf(judged.verdict), "z\n");
    ASSERT_EQ(record.entries[0].size(), 2u);
    EXPECT_NE(record.entries[0][0].rule, nullptr);
    EXPECT_EQ(record.selected.size(), 1u);
}

TEST(SendRules, AnErrorRefusesWithTheGeneralNotice)
{
    // Rules that would allow the send: an error must refuse it all the same.
    const ProcessWideRules rules("ALL=.*\n");
    const SendTexts send{"me", {"a", "", ""}};

    const SendJudgement outOfMemory = judgeSend(send, refreshOutOfMemory);
    EXPECT_EQ(outOfMemory.end, SendEnd::Stopped);
    EXPECT_FALSE(outOfMemory.verdict.allowed);
    EXPECT_TRUE(outOfMemory.verdict.listed.empty());
    EXPECT_EQ(outOfMemory.error, std::bad_alloc().what());

    const SendJudgement other = judgeSend(send, refreshThrowingSomethingElse);
    EXPECT_EQ(other.end, SendEnd::Stopped);
    EXPECT_FALSE(other.verdict.allowed);
    EXPECT_TRUE(other.verdict.listed.empty());
    EXPECT_EQ(other.error, "") << "an error that is no std::exception has no words";

    EXPECT_TRUE(judgeSend(send, nullptr).verdict.allowed) << "the same send without the error";
}

// The tools judge under configurations of their own: the same rules hold,
// and the process-wide configuration is neither read nor refreshed.
TEST(SendRules, UnderAStoreOfItsOwnTheSameRulesHold)
{
    const ProcessWideRules processWide("ALL=.*\n");  // would allow everything
    RuleStore own;
    parseText(own, "TO=^a$\n[s]\nTO=^b$\n");

    const SendJudgement none = judgeSendUnder(own, SendTexts{"me", {"", "", ""}});
    EXPECT_EQ(none.end, SendEnd::Unchecked);
    EXPECT_TRUE(none.verdict.allowed);

    const SendJudgement refused = judgeSendUnder(own, SendTexts{"s", {"a\nz", "", ""}});
    EXPECT_EQ(refused.end, SendEnd::Judged);
    EXPECT_FALSE(refused.verdict.allowed) << "judged by the process-wide rules instead of its own";
    EXPECT_EQ(noticeOf(refused.verdict), "z\n");

    CheckRecord record;
    const SendJudgement allowed = judgeSendUnder(own, SendTexts{"me", {"a", "", ""}}, &record);
    EXPECT_TRUE(allowed.verdict.allowed);
    ASSERT_EQ(record.entries[0].size(), 1u);
    EXPECT_NE(record.entries[0][0].rule, nullptr);

    const SendJudgement nothingAllowed = judgeSendUnder(RuleStore{}, SendTexts{"me", {"\n", "", ""}});
    EXPECT_EQ(nothingAllowed.end, SendEnd::Judged);
    EXPECT_FALSE(nothingAllowed.verdict.allowed) << "a field that holds no entry is still a recipient";
}

}  // namespace
