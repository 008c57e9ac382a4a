// The lines over sets of a policy file against small configurations: each
// must be proven, refuted by a send that the check judges against the line
// and that the line's own patterns describe, or undecided where a pattern
// cannot be analysed exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allow_list_config.h"
#include "field_entries.h"
#include "pattern.h"
#include "policy_sets.h"
#include "send_verdict.h"
#include "test_support.h"

namespace {

using Outcome = SetLineResult::Outcome;

struct SetCase {
    const char* name;
    const char* config;
    const char* line;  // as written in the file
    Outcome want;
    std::size_t entries = 0;  // Refuted with a send: how many entries it holds
};

// The ALL rule lets a field of line feeds alone pass the default rules.
const char OFFICE[] = "TO=^[^@\\s]+@example\\.com$\nCC=^[^@\\s]+@example\\.com$\nALL=^archive@example\\.com$\n"
                      "[^boss$]\nTO=^[a-z]+@partner\\.example$\n[^boss$]\nTO=^[a-z]+@customer\\.example$\n";

const SetCase CASES[] = {
    {"no sender reaches gmail", OFFICE, "never | | @gmail\\.com$ | @gmail\\.com$ | @gmail\\.com$", Outcome::Proven},
    {"an unanchored domain reaches gmail", "TO=example\\.com\n", "never | | @gmail\\.com$", Outcome::Refuted, 1},
    {"the boss reaches the partner", OFFICE, "never | [^boss$] | @partner\\.example$", Outcome::Refuted, 1},
    {"but not in Cc", OFFICE, "never | [^boss$] | | @partner\\.example$", Outcome::Proven},
    {"the boss writes to the office and the partner together", OFFICE,
     "always | ^boss$ | ^[a-z]+@example\\.com$; ^[a-z]+@partner\\.example$", Outcome::Proven},
    {"but the partner and the customer only apart: a mixed send refutes", OFFICE,
     "always | ^boss$ | ^[a-z]+@partner\\.example$; ^[a-z]+@customer\\.example$", Outcome::Refuted, 2},
    {"senders the sections do not select refute an always for everyone", OFFICE,
     "always | | ^[a-z]+@partner\\.example$", Outcome::Refuted, 1},
    {"every sender writes to the office in To and Cc at once", OFFICE,
     "always | | ^[a-z]+@example\\.com$ | ^[a-z]+@example\\.com$", Outcome::Proven},
    {"a section header the configuration lacks", OFFICE, "always | [^nobody$] | ^a@example\\.com$",
     Outcome::Refuted},
    {"a back-reference in the configuration leaves a never undecided",
     "TO=^[^@\\s]+@example\\.com$\nTO=^(a)\\1@example\\.com$\n", "never | | @gmail\\.com$", Outcome::Undecided},
    {"but a confirmed send still refutes it", "TO=^(a)\\1@example\\.com$\nTO=gmail\n", "never | | @gmail\\.com$",
     Outcome::Refuted, 1},
    {"a back-reference in the line's own pattern", OFFICE, "never | | ^(a)\\1@gmail\\.com$", Outcome::Undecided},
    {"a look-ahead in the line's sender pattern", OFFICE, "always | ^(?=b)boss$ | ^a@example\\.com$",
     Outcome::Undecided},
    // A send of an `always` line may hold fields of line feeds alone.
    {"a field of line feeds alone fails field lists", "TO=^bob@x\\.com$\nCC=^bob@x\\.com$\nBCC=^bob@x\\.com$\n",
     "always | | ^bob@x\\.com$ | |", Outcome::Refuted, 1},
    {"and passes an ALL list", "ALL=^bob@x\\.com$\n", "always | | ^bob@x\\.com$ | |", Outcome::Proven},
    {"or a section's ALL list behind the default rules", "TO=^bob@x\\.com$\n[^boss$]\nALL=^z@z$\n",
     "always | ^boss$ | ^bob@x\\.com$", Outcome::Proven},
    // A look-ahead the analysis widens: the sends it offers outside the line
    // refute nothing; one the line describes does.
    {"a look-ahead excludes the one sender that reaches gmail", "[boss@x\\.co\\.jp]\nTO=@gmail\\.com$\n",
     "never | ^(?!.*boss@x\\.co\\.jp) | @gmail\\.com$", Outcome::Undecided},
    {"but everyone else reaching it refutes the line", "TO=@gmail\\.com$\n",
     "never | ^(?!.*boss@x\\.co\\.jp) | @gmail\\.com$", Outcome::Refuted, 1},
    {"a back-reference the analysis widens offers a send the check refuses",
     "TO=^(a)\\1@gmail\\.com$\n", "never | | ^a@gmail\\.com$", Outcome::Undecided},
    // Searches that may give up on long entries: only refusing more, they
    // cannot break a `never`, and they leave an `always` open beyond the
    // entries tried.
    {"a repeated group never reaches gmail", "ALL=^([a-z]|\\.)+@x\\.com$\n", "never | | @gmail\\.com$",
     Outcome::Proven},
    {"but an always through it is undecided for long entries", "ALL=^([a-z]|\\.)+@x\\.com$\n",
     "always | | ^[a-z]+@x\\.com$ | ^[a-z]+@x\\.com$ | ^[a-z]+@x\\.com$", Outcome::Undecided},
};

void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class PolicySets : public ::testing::TestWithParam<SetCase> {};

bool found(const std::string& pattern, const std::string& text)
{
    return searchPattern(*compilePattern(pattern), text).found();
}

TEST_P(PolicySets, ProvenRefutedOrUndecided)
{
    const SetCase& c = GetParam();
    AllowListConfig config;
    testing_support::parseText(config, c.config);
    std::vector<PolicyCase> cases;
    std::vector<PolicySetLine> sets;
    std::vector<PolicyFileError> errors;
    ASSERT_TRUE(parsePolicyFile(c.line, cases, errors, &sets)) << errors.front().reason;
    ASSERT_EQ(sets.size(), 1u);
    const PolicySetLine& line = sets.front();

    const SetLineResult result = judgeSetLine(config, line);
    EXPECT_EQ(result.outcome, c.want) << c.name << ": " << result.why;
    if (result.outcome != Outcome::Refuted || !result.hasExample) {
        EXPECT_EQ(c.entries, 0u) << c.name << ": no send shown";
        return;
    }
    // The send breaks the line under the real check, and the line describes it.
    const Send& send = result.example;
    EXPECT_EQ(checkAllows(config, send), line.never) << c.name;
    EXPECT_TRUE(found(line.sender, send.from)) << c.name << ": sender \"" << send.from << "\"";
    std::size_t entries = 0;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        forEachEntry(send.fields[f], [&](const char* first, const char* last) {
            const std::string entry(first, last);
            bool named = false;
            for (const std::string& pattern : line.patterns[f]) named = named || found(pattern, entry);
            EXPECT_TRUE(named) << c.name << ": entry \"" << entry << "\" in field " << f;
            ++entries;
            return true;
        });
    }
    EXPECT_EQ(entries, c.entries) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lines, PolicySets, ::testing::ValuesIn(CASES));

}  // namespace
