// Address-field matching in collecting and stopping mode, through every
// function that judges a field.
#include <gtest/gtest.h>

#include "field_match.h"
#include "test_support.h"

using namespace testing_support;

namespace {

// One field against one list, in both modes and through every function that
// judges a field: checkField in collecting mode and collectRemainder (on a
// buffer it reuses) must leave the same remainder; checkField in stopping
// mode and checkFieldStopping must record the same first refusal and leave
// the field alone.
struct FieldCase {
    const char* name;
    std::initializer_list<const char*> patterns;
    std::string field;
    bool wantCollect;
    std::string wantRemainder;  // the field text after collecting
    bool wantStop;
    std::string wantRejected;  // rejectedAddresses after stopping
};

class CheckFieldTable : public ::testing::Test {
protected:
    void SetUp() override { rejectedAddresses.clear(); }
    void TearDown() override { rejectedAddresses.clear(); }
};

TEST_F(CheckFieldTable, Cases)
{
    const FieldCase cases[] = {
        {"empty field passes an empty list", {}, "", true, "", true, ""},
        {"non-empty field never passes an empty list, which records nothing", {}, "x\n", false, "x\n", false, ""},
        {"empty list keeps the field as remainder", {}, "a\r\nb", false, "a\r\nb", false, ""},
        {"every entry allowed", {"^a$", "^b$"}, "a\r\nb\r\n", true, "", true, ""},
        {"CR LF entries: refused Y recorded without CR", {"^X$"}, "X\r\nY\r\n", false, "Y\n", false, "Y\n"},
        {"last entry without line feed is tried", {"^X$"}, "X\r\nY", false, "Y\n", false, "Y\n"},
        {"two CRs lose only the last", {"^X\r$"}, "X\r\r\n", true, "", true, ""},
        {"lone CR LF is the empty entry, allowed by optional pattern", {"^(a)?$"}, "\r\n", true, "", true, ""},
        {"lone CR LF is the empty entry, kept and recorded when refused", {"^a$"}, "\r\n", false, "\r\n", false, "\n"},
        {"refused entries kept in field order", {"^b$"}, "a\nb\nc", false, "a\nc\n", false, "a\n"},
        {"empty entry and CR-ended entry stay readable", {"^z$"}, "\r\nx\r\r\n", false, "\r\nx\r\r\n", false, "\n"},
        {"stopping: X allowed, Y refused, Z never tried", {"^X$"}, "X\nY\nZ\n", false, "Y\nZ\n", false, "Y\n"},
        {"stopping never reaches the entries after the first refusal", {"^a$"}, "a\nq\nr\n", false, "q\nr\n", false,
         "q\n"},
        {"X allowed by the second pattern, Y Z kept", {"^A$", "^X$"}, "X\nY\nZ", false, "Y\nZ\n", false, "Y\n"},
        {"all allowed empties the field", {"@office$"}, "a@office\r\nb@office\r\n", true, "", true, ""},
        {"only line feeds: nothing tried, nothing passes", {".*"}, "\n\n", false, "", false, ""},
        {"empty lines are skipped", {"^a$"}, "\na\n\na\n", true, "", true, ""},
        {"unanchored pattern allows any entry containing it", {"example\\.com"}, "evil@example.com.attacker.net",
         true, "", true, ""},
        {"patterns are case-sensitive", {"^ann@office$"}, "ANN@office", false, "ANN@office\n", false,
         "ANN@office\n"},
        {"entries are not trimmed", {"^ann@office$"}, " ann@office", false, " ann@office\n", false, " ann@office\n"},
        // ^ and $ hold only at the ends of the whole entry, not at an inner
        // CR or form feed: an entry cannot slip a line break past them.
        {"inner CR does not satisfy anchors", {"^ann@office$"}, "evil@x\rann@office", false, "evil@x\rann@office\n",
         false, "evil@x\rann@office\n"},
        {"inner form feed does not satisfy anchors", {"^ann@office$"}, "ann@office\fevil@x", false,
         "ann@office\fevil@x\n", false, "ann@office\fevil@x\n"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PatternList list = makeList(c.patterns);

        rejectedAddresses.clear();
        std::string field = c.field;
        EXPECT_EQ(checkField(list, field, true), c.wantCollect) << "checkField collecting";
        EXPECT_EQ(field, c.wantRemainder) << "checkField collecting";
        std::string buffer = "stale text from an earlier field\n";
        EXPECT_EQ(collectRemainder(list, c.field, buffer), c.wantCollect) << "collectRemainder";
        EXPECT_EQ(buffer, c.wantRemainder) << "collectRemainder";
        EXPECT_EQ(rejectedAddresses, "") << "collecting recorded an entry";

        field = c.field;
        EXPECT_EQ(checkField(list, field, false), c.wantStop) << "checkField stopping";
        EXPECT_EQ(rejectedAddresses, c.wantRejected) << "checkField stopping";
        EXPECT_EQ(field, c.field) << "stopping mode changed the field";
        rejectedAddresses.clear();
        EXPECT_EQ(checkFieldStopping(list, c.field), c.wantStop) << "checkFieldStopping";
        EXPECT_EQ(rejectedAddresses, c.wantRejected) << "checkFieldStopping";
    }
}

TEST_F(CheckFieldTable, EarlierPatternWins)
{
    const PatternList list = makeList({"^a", "a$"});
    const std::string entry = "a";
    const PatternRule* rule = findAllowingRule(list, entry.data(), entry.data() + entry.size());
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->source, "^a");
}

TEST_F(CheckFieldTable, StoppingModeAppendsToEarlierRecords)
{
    rejectedAddresses = "A\n";
    std::string field = "B\n";
    EXPECT_FALSE(checkField(makeList({"^x$"}), field, false));
    EXPECT_EQ(rejectedAddresses, "A\nB\n");
}

}  // namespace
