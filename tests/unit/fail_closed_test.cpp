// Recipient entries at the edges of the line format must never be allowed by
// a rule that does not allow them as they stand: the empty entry and entries
// that end in a carriage return, judged by a second list after a first one,
// must read back from the first list's remainder as themselves. (The verdicts
// on such entries are rows of the table in recipient_check_test.cpp.)
#include <gtest/gtest.h>

#include <vector>

#include "field_match.h"
#include "test_support.h"

using namespace testing_support;

namespace {

std::vector<std::string> entriesOf(const std::string& field)
{
    std::vector<std::string> out;
    forEachEntry(field, [&](const char* first, const char* last) {
        out.emplace_back(first, last);
        return true;
    });
    return out;
}

TEST(FieldRemainder, ReadsBackAsTheRefusedEntries)
{
    struct Case {
        const char* name;
        std::string field;
        std::vector<std::string> want;  // the entries the next list will see
    } cases[] = {
        {"plain entries", "a\r\nb\nok", {"a", "b"}},
        {"the empty entry (lone CR LF)", "\r\nok\n", {""}},
        {"an entry that keeps one CR", "a\r\r\nok", {"a\r"}},
        {"an entry of two CRs after the line end's", "\r\r\r\n", {"\r\r"}},
        {"mixed", "\r\na\r\r\nb", {"", "a\r", "b"}},
    };
    const PatternList list = makeList({"^ok$"});
    for (const Case& c : cases) {
        std::string field = c.field;
        EXPECT_FALSE(checkField(list, field, true)) << c.name;
        const std::vector<std::string> got = entriesOf(field);
        EXPECT_EQ(got, c.want) << c.name << ": remainder read back differs";
    }
}

}  // namespace
