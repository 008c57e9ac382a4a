// The send verdict: default pass, section pass, and what the notice lists;
// and the plug-in's checkRecipients, which shows that notice.
#include <gtest/gtest.h>

#include "check_record.h"
#include "recipient_check.h"
#include "rejection_notice.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct VerdictCase {
    const char* name;
    const char* config;
    const char* from;
    std::string to, cc, bcc;
    bool wantAllowed;
    const char* wantNotice;  // the listed entries, "GENERAL", or "" for no notice
};

const char SENDER_SECTIONS[] = "[^boss@office$]\nTO=.*\n[example\\.com]\nCC=.*\n";

const VerdictCase VERDICTS[] = {
    // The default pass.
    {"empty configuration refuses with the general text", "", "me@office", "a@office\n", "", "", false, "GENERAL"},
    {"default rules allow", "ALL=@office$\n", "me", "a@office\n", "", "", true, ""},
    {"default rules alone never list entries", "ALL=@office$\n", "me", "a@office\nb@elsewhere\n", "", "", false,
     "GENERAL"},
    // The section would refuse, but it is never consulted.
    {"default rules allowing everything skip sections", "ALL=@office$\n[me]\nTO=^nobody$\n", "me", "a@office\n",
     "b@office\n", "c@office\n", true, ""},
    {"empty fields pass the defaults", "TO=^a$\n[me]\nTO=^b$\n", "me", "a\n", "", "", true, ""},
    {"empty fields pass the sections", "TO=^a$\n[me]\nTO=^b$\n", "me", "b\n", "", "", true, ""},
    // Defaults allow every To entry but not the Cc entry X; a section that
    // allows X allows the send even though its own TO list allows nothing.
    {"sections judge only the remainder", "TO=@office$\n[boss]\nTO=^nobody$\nCC=^X$\n", "boss",
     "a@office\nb@office\n", "X\n", "", true, ""},
    // To fails in the default pass; the Bcc entry that the defaults allow
    // must not reach the section, whose BCC list would refuse it.
    {"the default pass judges all three fields", "BCC=^archive$\n[boss]\nTO=^partner$\nBCC=^nothing$\n", "boss",
     "partner\n", "", "archive\n", true, ""},
    // A CR-ended entry: the default ALL refuses "evil\r"; the TO list must
    // see "evil\r", not "evil", so ^evil$ does not allow it.
    {"CR-ended entry, default lists", "ALL=^good$\nTO=^evil$\n", "sender", "evil\r\r\n", "", "", false, "GENERAL"},
    {"CR-ended entry, section lists", "[.*]\nALL=^good$\nTO=^evil$\n", "sender", "evil\r\r\n", "", "", false,
     "evil\r\n"},
    {"CR-ended entry allowed by a pattern that has the CR", "ALL=^good$\nTO=^evil\\r$\n", "sender", "evil\r\r\n", "",
     "", true, ""},
    // The default pass refuses the empty entry; a section that does not
    // allow it must not see an empty field instead.
    {"empty entry reaches the sections", "ALL=x\nTO=y\n[.*]\nTO=^z$\n", "sender", "\r\nx\n", "", "", false, "\n"},
    {"empty entry allowed by a section that allows it", "ALL=x\nTO=y\n[.*]\nTO=^$\n", "sender", "\r\nx\n", "", "",
     true, ""},
    // A field whose text holds no entry (line feeds only) tries nothing, so
    // no list passes it; only an ALL list, which leaves it empty for the own
    // list, lets it through.
    {"a field of line feeds passes no own list", "TO=.*\n", "me", "\n\n", "", "", false, "GENERAL"},
    {"a Cc of one line feed passes no own list", "TO=.*\nCC=.*\n", "me", "a\n", "\n", "", false, "GENERAL"},
    {"a field of line feeds passes after an ALL list", "ALL=^a$\nTO=^b$\n", "me", "\n\n", "", "", true, ""},

    // The section pass: each field judged on its own text.
    {"a refusing section records only the first entry of the first failing field", "[boss]\nTO=^a$\nCC=^a$\n",
     "boss", "a\nX\nY\n", "Z\n", "", false, "X\n"},
    // Sections are visited in file order: the first refuses Y, the second X.
    {"entries cannot be shared out between sections", "[boss]\nTO=^X$\n[boss]\nTO=^Y$\n", "boss", "X\nY\n", "", "",
     false, "Y\nX\n"},
    {"one allowing section is enough, refusing one first", "[b]\nTO=^no$\n[b]\nTO=^X$\n", "b", "X\n", "", "", true,
     ""},
    {"one allowing section is enough, refusing one last", "[b]\nTO=^X$\n[b]\nTO=^no$\n", "b", "X\n", "", "", true,
     ""},
    {"a section's ALL list allows before its own list", "[b]\nALL=@office$\nTO=^partner$\n", "b",
     "a@office\npartner\n", "", "", true, ""},
    {"a section's ALL list collects what its own list refuses", "[b]\nALL=@office$\nTO=^partner$\n", "b",
     "a@office\nstranger\n", "", "", false, "stranger\n"},
    {"section without ALL: own lists read the fields themselves", "[boss]\nTO=^t@x$\nCC=^c@x$\n", "boss@x", "t@x",
     "c@x", "", true, ""},
    {"section without ALL refuses the first bad entry of the first bad field", "[boss]\nTO=^t@x$\nCC=^c@x$\n",
     "boss@x", "t@x\r\nu@x", "d@x", "", false, "u@x\n"},
    {"ALL takes part, the own list the rest", "[boss]\nALL=^a@x$\nTO=^t@x$\nBCC=^b@x$\n", "boss@x", "a@x\r\nt@x",
     "a@x", "b@x\r\na@x", true, ""},
    {"what ALL left of To does not reach Cc", "[boss]\nALL=^a@x$\nTO=.*\nCC=^c@x$\n", "boss@x", "q@x", "c@x\r\nc@x",
     "", true, ""},
    {"Cc judged on its own remainder after To passed", "[boss]\nALL=^a@x$\nTO=.*\nCC=^c@x$\n", "boss@x", "q@x",
     "a@x\r\nz@x", "", false, "z@x\n"},
    {"a section's ALL does not cut the field for the next section", "[boss]\nALL=^a@x$\n[boss]\nTO=^q@x$\n",
     "boss@x", "a@x\r\nq@x", "", "", false, "a@x\n"},
    {"two found sections each name their first refusal", "[boss]\nALL=^a@x$\nTO=^n@x$\n[boss]\nTO=^a@x$\n",
     "boss@x", "a@x\r\nq@x", "", "", false, "q@x\nq@x\n"},

    // Sender selection; a send with no section found records nothing.
    {"sender pattern found", SENDER_SECTIONS, "boss@office", "x\n", "", "", true, ""},
    {"sender patterns are case-sensitive", SENDER_SECTIONS, "BOSS@office", "x\n", "", "", false, "GENERAL"},
    {"sender anchors hold only at the text's ends", SENDER_SECTIONS, "boss@office\nboss@office", "x\n", "", "", false,
     "GENERAL"},
    {"a bare domain is found anywhere in the sender", SENDER_SECTIONS, "someone@example.com.evil", "", "y\n", "", true,
     ""},
    {"no sender pattern found", SENDER_SECTIONS, "someone@elsewhere", "x\n", "", "", false, "GENERAL"},
};

// The four texts of a case, and what the plug-in's rules make of them: a
// send without any recipient goes out unchecked.
bool hasRecipient(const VerdictCase& c) { return !c.to.empty() || !c.cc.empty() || !c.bcc.empty(); }

TEST(RecipientCheck, Verdicts)
{
    AllowListConfig config;
    for (const VerdictCase& c : VERDICTS) {
        SCOPED_TRACE(c.name);
        parseText(config, c.config);
        const CheckVerdict verdict = evaluate(config, c.from, c.to, c.cc, c.bcc);
        EXPECT_EQ(verdict.allowed, c.wantAllowed);
        EXPECT_EQ(noticeOf(verdict), c.wantNotice);
        EXPECT_TRUE(verdict.gaveUp.empty());

        // The same evaluation keeping a record: the same verdict and notice.
        CheckRecord record;
        const CheckVerdict recorded = evaluate(config, c.from, c.to, c.cc, c.bcc, &record);
        EXPECT_EQ(recorded.allowed, c.wantAllowed) << "with a record";
        EXPECT_EQ(noticeOf(recorded), c.wantNotice) << "with a record";
    }
}

// checkRecipients, as the plug-in's send event calls it: the process-wide
// configuration, one notice per refused send and none for an allowed one,
// its text that of the verdict, and no refused entry left behind.
TEST(PluginCheck, ShowsTheNoticeOfTheVerdict)
{
    ASSERT_EQ(AllowListConfig::instance(), AllowListConfig::instance()) << "one object per process";
    ProcessWideRules rules;
    for (const VerdictCase& c : VERDICTS) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(hasRecipient(c)) << "every case has a recipient";
        rules.hold(c.config);
        NoticeCatcher catcher;
        EXPECT_EQ(checkRecipients(c.from, c.to, c.cc, c.bcc), c.wantAllowed);
        if (c.wantAllowed) {
            EXPECT_TRUE(catcher.texts.empty()) << "an allowed send shows no notice";
        } else {
            ASSERT_EQ(catcher.texts.size(), 1u) << "a refused send shows one notice";
            const std::string want = c.wantNotice == std::string("GENERAL") ? "" : c.wantNotice;
            EXPECT_EQ(catcher.texts[0], buildNoticeText(want));
            EXPECT_EQ(catcher.captions[0], NOTICE_CAPTION);
        }
        EXPECT_TRUE(rejectedAddresses.empty()) << "the notice must empty the list";
    }
}

TEST(PluginCheck, NoticeListsOnlyEntriesOfItsOwnCheck)
{
    NoticeCatcher catcher;
    ProcessWideRules rules("[b]\nTO=^no$\n[b]\nTO=^X$\n");
    EXPECT_TRUE(checkRecipients("b", "X\n", "", ""));  // the first section refused X on the way
    rules.hold("[b]\nTO=^no$\n");
    EXPECT_FALSE(checkRecipients("b", "Y\n", "", ""));
    EXPECT_FALSE(checkRecipients("b", "Z\n", "", ""));
    const std::vector<std::string> want = {buildNoticeText("Y\n"), buildNoticeText("Z\n")};
    EXPECT_EQ(catcher.texts, want);
}

TEST(PluginCheck, ASendWithoutRecipientsGoesOutUnchecked)
{
    // Even a configuration that allows nothing lets it go: nothing is sent.
    NoticeCatcher catcher;
    const ProcessWideRules rules("");
    EXPECT_TRUE(checkRecipients("me", "", "", ""));
    EXPECT_TRUE(catcher.texts.empty());
    // A Bcc alone is a recipient, and is judged.
    EXPECT_FALSE(checkRecipients("me", "", "", "b\n"));
    EXPECT_EQ(catcher.texts.size(), 1u);
}

}  // namespace
