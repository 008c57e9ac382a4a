// Recipient entries at the edges of the line format must never be allowed by
// a rule that does not allow them as they stand: the empty entry and entries
// that end in a carriage return, judged by a second list after a first one.
#include <gtest/gtest.h>

#include <vector>

#include "field_match.h"
#include "recipient_check.h"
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

TEST(FieldRemainder, NoListAllowsWhatItDoesNotMatch)
{
    struct Case {
        const char* name;
        const char* config;
        std::string to;
        bool want;
    } cases[] = {
        // The default ALL refuses "evil\r"; the TO list must see "evil\r",
        // not "evil", so ^evil$ does not allow it.
        {"CR-ended entry, default lists", "ALL=^good$\nTO=^evil$\n", "evil\r\r\n", false},
        {"CR-ended entry, section lists", "[.*]\nALL=^good$\nTO=^evil$\n", "evil\r\r\n", false},
        {"CR-ended entry allowed by a pattern that has the CR", "ALL=^good$\nTO=^evil\\r$\n", "evil\r\r\n", true},
        // The default pass refuses the empty entry; a section that does not
        // allow it must not see an empty field instead.
        {"empty entry reaches the sections", "ALL=x\nTO=y\n[.*]\nTO=^z$\n", "\r\nx\n", false},
        {"empty entry allowed by a section that allows it", "ALL=x\nTO=y\n[.*]\nTO=^$\n", "\r\nx\n", true},
    };
    for (const Case& c : cases) {
        AllowListConfig config;
        parseText(config, c.config);
        NoticeCatcher catcher;
        const bool got = checkRecipients(config, "sender", c.to, "", "");
        EXPECT_EQ(got, c.want) << c.name << ": got " << got << ", want " << c.want;
        EXPECT_EQ(catcher.texts.size(), got ? 0u : 1u) << c.name;
    }
}

}  // namespace
