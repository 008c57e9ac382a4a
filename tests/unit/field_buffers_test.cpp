// The field matching that works on caller buffers (collectRemainder,
// checkFieldStopping) must give exactly what checkField gives on a copy, and
// the section pass built on them must judge every field on its own text.
#include <gtest/gtest.h>

#include "field_match.h"
#include "recipient_check.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// One row of the buffer comparison: wantCollect and wantRemainder are what collectRemainder
// returns and leaves in its buffer; wantStop and wantRejected are what checkFieldStopping returns
// and adds to rejectedAddresses.
struct BufferCase {
    const char* name;
    std::initializer_list<const char*> patterns;
    std::string field;
    bool wantCollect;
    std::string wantRemainder;
    bool wantStop;
    std::string wantRejected;
};

// rejectedAddresses is shared state that the stopping checks append to, so it is emptied before
// and after each test to keep one test's entries out of another's expectations.
class FieldBuffers : public ::testing::Test {
protected:
    void SetUp() override { rejectedAddresses.clear(); }
    void TearDown() override { rejectedAddresses.clear(); }
};

TEST_F(FieldBuffers, AgreeWithCheckFieldOnACopy)
{
    // The cases with no entry to try, a field of only line feeds for example, fail both ways and
    // leave no remainder and no rejected entry.
    const BufferCase cases[] = {
        {"empty field passes an empty list", {}, "", true, "", true, ""},
        {"empty list keeps the field as remainder", {}, "a\r\nb", false, "a\r\nb", false, ""},
        {"every entry allowed", {"^a$", "^b$"}, "a\r\nb\r\n", true, "", true, ""},
        {"refused entries in field order", {"^b$"}, "a\nb\nc", false, "a\nc\n", false, "a\n"},
        {"empty entry and CR-ended entry stay readable", {"^z$"}, "\r\nx\r\r\n", false, "\r\nx\r\r\n", false,
         "\n"},
        {"only line feeds: nothing tried", {".*"}, "\n\n", false, "", false, ""},
        {"stopping never reaches the entries after the first refusal", {"^a$"}, "a\nq\nr\n", false, "q\nr\n",
         false, "q\n"},
    };
    for (const BufferCase& c : cases) {
        const PatternList list = makeList(c.patterns);

        // The buffer starts with unrelated text, so each expected remainder shows that
        // collectRemainder replaces the buffer rather than appending to it; in "every entry
        // allowed" the stale line must be gone.
        std::string buffer = "stale text from an earlier field\n";
        const bool collected = collectRemainder(list, c.field, buffer);
        EXPECT_EQ(collected, c.wantCollect) << c.name << ": collectRemainder got " << collected;
        EXPECT_EQ(buffer, c.wantRemainder) << c.name << ": remainder";

        // Collecting mode of checkField must return the same verdict and leave the copy equal to
        // the buffer that collectRemainder filled.
        std::string copy = c.field;
        const bool checked = checkField(list, copy, true);
        EXPECT_EQ(checked, collected) << c.name << ": checkField collecting got " << checked;
        EXPECT_EQ(copy, buffer) << c.name << ": checkField left another remainder";

        // Cleared here as well as in SetUp, because each loop pass records again; in "a\nq\nr\n"
        // with ^a$ only "q\n" is recorded and r is never tried.
        rejectedAddresses.clear();
        const bool stopped = checkFieldStopping(list, c.field);
        EXPECT_EQ(stopped, c.wantStop) << c.name << ": checkFieldStopping got " << stopped;
        EXPECT_EQ(rejectedAddresses, c.wantRejected) << c.name << ": rejectedAddresses";

        // The entry recorded by checkFieldStopping is kept, so that stopping mode of checkField
        // can be compared with it after a second clear.
        const std::string recorded = rejectedAddresses;
        rejectedAddresses.clear();
        copy = c.field;
        EXPECT_EQ(checkField(list, copy, false), stopped) << c.name << ": checkField stopping disagrees";
        EXPECT_EQ(rejectedAddresses, recorded) << c.name << ": checkField stopping recorded another entry";
        EXPECT_EQ(copy, c.field) << c.name << ": stopping mode changed the field";
    }
}

// One send from boss@x, which the sections named boss match; wantNotice is the notice's list of
// entries, each ending in a line feed.
struct SectionCase {
    const char* name;
    const char* config;
    const char* to;
    const char* cc;
    const char* bcc;
    bool wantAllowed;
    std::string wantNotice;  // the listed entries, or "" for no notice
};

TEST(SectionPassBuffers, EachFieldJudgedOnItsOwnText)
{
    // In the last row both sections match, each stops at q@x, so the notice lists "q@x\nq@x\n"; in
    // the row before, the second section sees the whole To field and refuses a@x first.
    const SectionCase cases[] = {
        {"section without ALL: own lists read the fields themselves",
         "[boss]\nTO=^t@x$\nCC=^c@x$\n", "t@x", "c@x", "", true, ""},
        {"section without ALL refuses the first bad entry of the first bad field",
         "[boss]\nTO=^t@x$\nCC=^c@x$\n", "t@x\r\nu@x", "d@x", "", false, "u@x\n"},
        {"ALL takes part, the own list the rest",
         "[boss]\nALL=^a@x$\nTO=^t@x$\nBCC=^b@x$\n", "a@x\r\nt@x", "a@x", "b@x\r\na@x", true, ""},
        {"what ALL left of To does not reach Cc",
         "[boss]\nALL=^a@x$\nTO=.*\nCC=^c@x$\n", "q@x", "c@x\r\nc@x", "", true, ""},
        {"Cc judged on its own remainder after To passed",
         "[boss]\nALL=^a@x$\nTO=.*\nCC=^c@x$\n", "q@x", "a@x\r\nz@x", "", false, "z@x\n"},
        {"a section's ALL does not cut the field for the next section",
         "[boss]\nALL=^a@x$\n[boss]\nTO=^q@x$\n", "a@x\r\nq@x", "", "", false, "a@x\n"},
        {"two found sections each name their first refusal",
         "[boss]\nALL=^a@x$\nTO=^n@x$\n[boss]\nTO=^a@x$\n", "a@x\r\nq@x", "", "", false, "q@x\nq@x\n"},
    };
    std::string notice;
    // The receiver keeps only the latest notice text; it is cleared before each case so that a
    // case sending no notice shows up as "".
    setNoticeReceiver([&notice](const std::string& text, const std::string&) { notice = text; });
    for (const SectionCase& c : cases) {
        AllowListConfig config;
        testing_support::parseText(config, c.config);
        notice.clear();
        const bool allowed = checkRecipients(config, "boss@x", c.to, c.cc, c.bcc);
        EXPECT_EQ(allowed, c.wantAllowed) << c.name << ": got " << allowed;
        if (c.wantNotice.empty()) {
            EXPECT_EQ(notice, "") << c.name << ": unexpected notice";
        } else {
            EXPECT_NE(notice.find("(" + c.wantNotice + ")"), std::string::npos)
                << c.name << ": notice " << notice << " does not list " << c.wantNotice;
        }
    }
    // The lambda holds a reference to the local notice, so it is removed before the test returns
    // and no later notice reaches a destroyed string.
    setNoticeReceiver(nullptr);
}

}  // namespace
