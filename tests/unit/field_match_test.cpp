// Address-field matching in collecting and stopping mode.
#include <gtest/gtest.h>

#include "field_match.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct FieldCase {
    const char* name;
    PatternList list;
    std::string field;
    bool collect;
    bool want;
    std::string wantField;     // the field text afterwards
    std::string wantRejected;  // rejectedAddresses afterwards
};

class CheckFieldTable : public ::testing::Test {
protected:
    void SetUp() override { rejectedAddresses.clear(); }
    void TearDown() override { rejectedAddresses.clear(); }
};

TEST_F(CheckFieldTable, Cases)
{
    FieldCase cases[] = {
        {"empty field, empty list, collecting", makeList({}), "", true, true, "", ""},
        {"empty field, empty list, stopping", makeList({}), "", false, true, "", ""},
        {"non-empty field never passes empty list", makeList({}), "x\n", true, false, "x\n", ""},
        {"empty list in stopping mode records nothing", makeList({}), "x\n", false, false, "x\n", ""},
        {"CR LF entries: refused Y recorded without CR", makeList({"^X$"}), "X\r\nY\r\n", false, false, "X\r\nY\r\n",
         "Y\n"},
        {"last entry without line feed is tried", makeList({"^X$"}), "X\r\nY", true, false, "Y\n", ""},
        {"two CRs lose only the last", makeList({"^X\r$"}), "X\r\r\n", true, true, "", ""},
        {"lone CR LF is the empty entry, allowed by optional pattern", makeList({"^(a)?$"}), "\r\n", false, true,
         "\r\n", ""},
        {"lone CR LF is the empty entry, recorded when refused", makeList({"^a$"}), "\r\n", false, false, "\r\n",
         "\n"},
        {"stopping: X allowed, Y refused, Z never tried", makeList({"^X$"}), "X\nY\nZ\n", false, false, "X\nY\nZ\n",
         "Y\n"},
        {"collecting: X allowed by second pattern, Y Z kept", makeList({"^A$", "^X$"}), "X\nY\nZ", true, false,
         "Y\nZ\n", ""},
        {"collecting: all allowed empties the field", makeList({"@office$"}), "a@office\r\nb@office\r\n", true, true,
         "", ""},
        {"only line feeds, collecting", makeList({".*"}), "\n\n", true, false, "", ""},
        {"only line feeds, stopping", makeList({".*"}), "\n\n", false, false, "\n\n", ""},
        {"empty lines are skipped", makeList({"^a$"}), "\na\n\na\n", true, true, "", ""},
        {"unanchored pattern allows any entry containing it", makeList({"example\\.com"}),
         "evil@example.com.attacker.net", true, true, "", ""},
        {"patterns are case-sensitive", makeList({"^ann@office$"}), "ANN@office", true, false, "ANN@office\n", ""},
        {"entries are not trimmed", makeList({"^ann@office$"}), " ann@office", true, false, " ann@office\n", ""},
        // ^ and $ hold only at the ends of the whole entry, not at an inner
        // CR or form feed: an entry cannot slip a line break past them.
        {"inner CR does not satisfy anchors", makeList({"^ann@office$"}), "evil@x\rann@office", true, false,
         "evil@x\rann@office\n", ""},
        {"inner form feed does not satisfy anchors", makeList({"^ann@office$"}), "ann@office\fevil@x", true, false,
         "ann@office\fevil@x\n", ""},
    };
    for (FieldCase& c : cases) {
        rejectedAddresses.clear();
        std::string field = c.field;
        EXPECT_EQ(checkField(c.list, field, c.collect), c.want) << c.name;
        EXPECT_EQ(field, c.wantField) << c.name;
        EXPECT_EQ(rejectedAddresses, c.wantRejected) << c.name;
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
