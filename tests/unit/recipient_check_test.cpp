// The send verdict: default pass, section pass, and what the notice lists.
#include <gtest/gtest.h>

#include "field_match.h"
#include "recipient_check.h"
#include "rejection_notice.h"
#include "test_support.h"

using namespace testing_support;

namespace {

class RecipientCheck : public ::testing::Test {
protected:
    // Runs the check on `config` and returns the verdict; `notice` keeps what
    // the notice listed (the refused entries), or "GENERAL".
    bool check(const std::string& from, const std::string& to, const std::string& cc = "",
               const std::string& bcc = "")
    {
        NoticeCatcher catcher;
        const bool allowed = checkRecipients(config, from, to, cc, bcc);
        notices = catcher.texts.size();
        notice.clear();
        if (notices == 1) {
            const std::string& text = catcher.texts[0];
            if (text == NOTICE_GENERIC_TEXT) {
                notice = "GENERAL";
            } else {
                const std::string prefix = NOTICE_LIST_PREFIX;
                const std::string tail = std::string(NOTICE_LIST_SUFFIX) + NOTICE_ADVICE;
                EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0);
                notice = text.substr(prefix.size(), text.size() - prefix.size() - tail.size());
            }
        }
        if (notices > 0) {
            EXPECT_TRUE(rejectedAddresses.empty()) << "the notice must empty the list";
        }
        return allowed;
    }

    AllowListConfig config;
    std::size_t notices = 0;
    std::string notice;
};

TEST_F(RecipientCheck, EmptyConfigurationRefusesWithGeneralText)
{
    EXPECT_FALSE(check("me@office", "a@office\n"));
    EXPECT_EQ(notice, "GENERAL");
}

TEST_F(RecipientCheck, DefaultRulesOnlyNeverListEntries)
{
    parseText(config, "ALL=@office$\n");
    EXPECT_TRUE(check("me", "a@office\n"));
    EXPECT_EQ(notices, 0u);
    EXPECT_FALSE(check("me", "a@office\nb@elsewhere\n"));
    EXPECT_EQ(notice, "GENERAL");
}

TEST_F(RecipientCheck, DefaultRulesAllowingEverythingSkipSections)
{
    // The section would refuse, but it is never consulted.
    parseText(config, "ALL=@office$\n[me]\nTO=^nobody$\n");
    EXPECT_TRUE(check("me", "a@office\n", "b@office\n", "c@office\n"));
    EXPECT_EQ(notices, 0u);
}

TEST_F(RecipientCheck, EmptyFieldsPassEverywhere)
{
    parseText(config, "TO=^a$\n[me]\nTO=^b$\n");
    EXPECT_TRUE(check("me", "a\n", "", ""));
    EXPECT_TRUE(check("me", "b\n", "", ""));
}

TEST_F(RecipientCheck, SectionsJudgeOnlyTheRemainder)
{
    // Defaults allow every To entry but not the Cc entry X; a section that
    // allows X allows the send even though its own TO list allows nothing.
    parseText(config, "TO=@office$\n[boss]\nTO=^nobody$\nCC=^X$\n");
    EXPECT_TRUE(check("boss", "a@office\nb@office\n", "X\n"));
}

TEST_F(RecipientCheck, DefaultPassJudgesAllThreeFields)
{
    // To fails in the default pass; the Bcc entry that the defaults allow
    // must not reach the section, whose BCC list would refuse it.
    parseText(config, "BCC=^archive$\n[boss]\nTO=^partner$\nBCC=^nothing$\n");
    EXPECT_TRUE(check("boss", "partner\n", "", "archive\n"));
}

TEST_F(RecipientCheck, RefusingSectionRecordsOnlyFirstEntryOfFirstFailingField)
{
    parseText(config, "[boss]\nTO=^a$\nCC=^a$\n");
    EXPECT_FALSE(check("boss", "a\nX\nY\n", "Z\n"));
    EXPECT_EQ(notice, "X\n");
}

TEST_F(RecipientCheck, EntriesCannotBeSharedOutBetweenSections)
{
    parseText(config, "[boss]\nTO=^X$\n[boss]\nTO=^Y$\n");
    EXPECT_FALSE(check("boss", "X\nY\n"));
    // Sections are visited in file order: the first refuses Y, the second X.
    EXPECT_EQ(notice, "Y\nX\n");
}

TEST_F(RecipientCheck, OneAllowingSectionIsEnoughWhateverTheOrder)
{
    for (const char* text : {"[b]\nTO=^no$\n[b]\nTO=^X$\n", "[b]\nTO=^X$\n[b]\nTO=^no$\n"}) {
        parseText(config, text);
        EXPECT_TRUE(check("b", "X\n")) << text;
        EXPECT_EQ(notices, 0u) << text;
    }
}

TEST_F(RecipientCheck, SectionAllListCollectsBeforeOwnList)
{
    parseText(config, "[b]\nALL=@office$\nTO=^partner$\n");
    EXPECT_TRUE(check("b", "a@office\npartner\n"));
    EXPECT_FALSE(check("b", "a@office\nstranger\n"));
    EXPECT_EQ(notice, "stranger\n");
}

TEST_F(RecipientCheck, SenderSelection)
{
    parseText(config, "[^boss@office$]\nTO=.*\n[example\\.com]\nCC=.*\n");
    struct Case {
        const char* from;
        const char* to;
        const char* cc;
        bool want;
    } cases[] = {
        {"boss@office", "x\n", "", true},
        {"BOSS@office", "x\n", "", false},               // case-sensitive
        {"boss@office\nboss@office", "x\n", "", false},  // anchors hold only at the text's ends
        {"someone@example.com.evil", "", "y\n", true},   // bare domain: found anywhere
        {"someone@elsewhere", "x\n", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check(c.from, c.to, c.cc), c.want) << c.from;
        if (!c.want) {
            EXPECT_EQ(notice, "GENERAL") << "no section found: nothing recorded";
        }
    }
}

TEST_F(RecipientCheck, NoticeListsOnlyEntriesOfItsOwnCheck)
{
    parseText(config, "[b]\nTO=^no$\n[b]\nTO=^X$\n");
    EXPECT_TRUE(check("b", "X\n"));  // the first section refused X on the way
    parseText(config, "[b]\nTO=^no$\n");
    EXPECT_FALSE(check("b", "Y\n"));
    EXPECT_EQ(notice, "Y\n");
    EXPECT_FALSE(check("b", "Z\n"));
    EXPECT_EQ(notice, "Z\n");
}

TEST_F(RecipientCheck, ChecksWorkOnTheirOwnCopies)
{
    parseText(config, "ALL=^a$\n");
    std::string to = "a\nb\n";
    NoticeCatcher catcher;
    EXPECT_FALSE(checkRecipients(config, "me", to, "", ""));
    EXPECT_EQ(to, "a\nb\n");
}

TEST_F(RecipientCheck, ProcessWideConfigurationIsUsedByTheShortForm)
{
    AllowListConfig* shared = AllowListConfig::instance();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, AllowListConfig::instance());
    parseText(*shared, "TO=^a$\n");
    NoticeCatcher catcher;
    EXPECT_TRUE(checkRecipients("me", "a\n", "", ""));
    EXPECT_FALSE(checkRecipients("me", "b\n", "", ""));
    shared->clear();
}

}  // namespace
