// The lint on a section that the plug-in drops: what its name would select
// does not matter, so only a character that breaks the name is pointed out,
// for a name that does not compile as for a section without rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lint.h"
#include "lint_words.h"

namespace {

const char NO_RULES[] = "the configuration has no rule that counts";

TEST(Lint, DroppedSectionGetsOnlyTheShiftJisHint)
{
    struct Case {
        const char* name;
        std::string config;
        std::vector<std::string> want;  // the start of each finding, all on line 1
    } cases[] = {
        // Without the dropped section the file has no rule left at all.
        {"a name that does not compile", "[^a.b\\w(]\nTO=^x$\n", {NO_RULES, "section name \"^a.b\\w(\" does not compile ("}},
        {"the same with a kanji that breaks it", "[^a.b\x95\x5C$(]\nTO=^x$\n",
         {NO_RULES, "section name \"^a.b\xE8\xA1\xA8$(\" does not compile (",
          "section name \"^a.b\xE8\xA1\xA8$(\": the Shift_JIS"}},
        {"a section without rules", "[^a.b\\w$]\n", {NO_RULES, "section \"^a.b\\w$\" has no rule that counts"}},
        {"a kept section gets every hint", "[^a.b\\w$]\nTO=^x$\n",
         {"section name \"^a.b\\w$\" selects the sender text \"a@ba\"", "section name \"^a.b\\w$\": the unescaped \".\"",
          "section name \"^a.b\\w$\": \"\\w\" also matches"}},
    };
    for (const Case& c : cases) {
        const std::vector<LintFinding> got = lintConfig(c.config);
        std::vector<std::string> texts;
        std::string shown;
        for (const LintFinding& f : got) {
            texts.push_back(lintMessage(f, OutputEncoding::Utf8));
            shown += "\n  " + std::to_string(f.line) + ": " + texts.back();
        }
        ASSERT_EQ(got.size(), c.want.size()) << c.name << ": got" << shown;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].line, 1u) << c.name << shown;
            EXPECT_EQ(texts[i].compare(0, c.want[i].size(), c.want[i]), 0)
                << c.name << ": got " << texts[i] << "\nwant it to start with " << c.want[i];
        }
    }
}

}  // namespace
