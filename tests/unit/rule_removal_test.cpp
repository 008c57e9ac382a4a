// Losing a rule line can only refuse more, as long as every search finishes:
// every small configuration of default rules and one section, each rule line
// taken out in turn, against fields at the edges of the line format. And the
// two ways in which losing a line does let more through: a pattern whose
// search the engine gave up on, and a lost section header.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "test_support.h"

using namespace testing_support;

namespace {

bool allowed(const std::string& configText, const std::string& from, const std::string& to, const std::string& cc)
{
    AllowListConfig config;
    parseText(config, configText);
    return evaluate(config, from, to, cc).allowed;
}

TEST(RuleRemoval, NeverAllowsARefusedSend)
{
    std::vector<std::string> lines;
    for (const char* key : {"ALL", "TO", "CC"}) {
        for (const char* pattern : {"^a$", "^$", "a", "^x$"}) lines.push_back(std::string(key) + "=" + pattern);
    }
    // Entries plain, empty (a lone CR), CR-ended, and fields of line feeds only.
    const std::vector<std::string> toFields = {"a", "b", "\n", "\r", "a\n\r", "a\nb", "a\r\r\n"};
    const std::vector<std::string> ccFields = {"", "a", "\r\n", "\n\n"};

    // Up to two default rule lines and two rule lines in the section [s]:
    // pairs of indices, lines.size() standing for "no line".
    const std::size_t none = lines.size();
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    for (std::size_t i = 0; i <= none; ++i) {
        for (std::size_t j = i; j <= none; ++j) {
            if (i != j || i == none) pairs.emplace_back(i, j);
        }
    }
    unsigned compared = 0;
    for (const auto& [d1, d2] : pairs)
    for (const auto& [s1, s2] : pairs) {
        std::vector<std::string> taken;  // the rule lines of this configuration, in file order
        for (std::size_t i : {d1, d2}) if (i < none) taken.push_back(lines[i]);
        const std::size_t defaults = taken.size();
        for (std::size_t i : {s1, s2}) if (i < none) taken.push_back(lines[i]);
        auto text = [&](std::size_t without) {
            std::string t;
            for (std::size_t i = 0; i < taken.size(); ++i) {
                if (i == defaults) t += "[s]\n";
                if (i != without) t += taken[i] + "\n";
            }
            return t;
        };
        AllowListConfig whole;
        parseText(whole, text(taken.size()));
        std::vector<AllowListConfig> lesser(taken.size());
        for (std::size_t i = 0; i < taken.size(); ++i) parseText(lesser[i], text(i));

        for (const std::string& to : toFields) {
            for (const std::string& cc : ccFields) {
                if (evaluate(whole, "s", to, cc).allowed) continue;
                for (std::size_t i = 0; i < taken.size(); ++i) {
                    ++compared;
                    EXPECT_FALSE(evaluate(lesser[i], "s", to, cc).allowed)
                        << "refused under\n" << text(taken.size()) << "but allowed without " << taken[i]
                        << "\nto: " << testing::PrintToString(to) << "\ncc: " << testing::PrintToString(cc);
                }
            }
        }
    }
    EXPECT_GT(compared, 10000u) << "the enumeration compared too few refused sends";
}

TEST(RuleRemoval, APatternTheEngineGivesUpOnDoesNotHideALaterRule)
{
    // The first TO pattern makes the engine give up on this entry; that
    // counts as not found, and the second pattern allows the entry, as it
    // does without the first.
    const std::string entry(1000, 'x');
    EXPECT_TRUE(allowed("TO=(x+x+)+y\nTO=^x+$\n", "s", entry, ""));
    EXPECT_TRUE(allowed("TO=^x+$\n", "s", entry, ""));
}

TEST(RuleRemoval, ALostHeaderMovesRulesUp)
{
    // Without its header, the boss's rule is a default rule for everyone.
    const std::string withHeader = "TO=^a@corp\\.jp$\n[^boss@corp\\.jp$]\nTO=^[^@]+@partner\\.jp$\n";
    const std::string withoutHeader = "TO=^a@corp\\.jp$\nTO=^[^@]+@partner\\.jp$\n";
    EXPECT_FALSE(allowed(withHeader, "hanako@corp.jp", "x@partner.jp", ""));
    EXPECT_TRUE(allowed(withoutHeader, "hanako@corp.jp", "x@partner.jp", ""));
}

}  // namespace
