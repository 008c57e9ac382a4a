// --explain replays the check's two passes; on many generated configurations
// and fields its verdict must be the check's, and its lines must fit it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "config_parse.h"
#include "explain.h"
#include "field_match.h"
#include "platform.h"
#include "recipient_check.h"

namespace {

class Explain : public ::testing::Test {
protected:
    void SetUp() override
    {
        setNoticeReceiver([this](const std::string& text, const std::string&) { notices.push_back(text); });
    }
    void TearDown() override { setNoticeReceiver(nullptr); }

    std::vector<std::string> notices;
};

const char* const ADDRESS_PATTERNS[] = {"^a@x$", "^b@x$", "@y$", "a", "^$", "x\r$", "^a@x\r$", ".*", "^[ab]@x$"};
const char* const SENDER_PATTERNS[] = {"S1", "S2", "^S1$", "S", "(", "^$"};
const char* const ENTRIES[] = {"a@x", "b@x", "a@y", "c@z", "", "a@x\r", "b@y\r", "a"};
const char* const KEYS[] = {"ALL", "TO", "CC", "BCC"};
const char* const SENDERS[] = {"S1", "S2", "S1S2", "", "T"};

template <typename T, std::size_t N>
const T& pick(std::mt19937& random, const T (&items)[N])
{
    return items[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

std::string randomConfig(std::mt19937& random)
{
    std::string text;
    const int sections = std::uniform_int_distribution<int>(0, 3)(random);
    for (int s = 0; s <= sections; ++s) {
        if (s > 0) text += std::string("[") + pick(random, SENDER_PATTERNS) + "]\n";
        const int rules = std::uniform_int_distribution<int>(0, 3)(random);
        for (int r = 0; r < rules; ++r) {
            text += std::string(pick(random, KEYS)) + "=" + pick(random, ADDRESS_PATTERNS) + "\n";
        }
    }
    return text;
}

std::string randomField(std::mt19937& random)
{
    std::string text;
    const int entries = std::uniform_int_distribution<int>(0, 3)(random);
    for (int e = 0; e < entries; ++e) {
        text += pick(random, ENTRIES);
        const int ending = std::uniform_int_distribution<int>(0, 3)(random);
        if (e + 1 < entries || ending > 0) text += ending == 2 ? "\r\n" : ending == 3 ? "\n\n" : "\n";
    }
    return text;
}

unsigned countEntries(const std::string& field)
{
    return forEachEntry(field, [](const char*, const char*) { return true; });
}

bool contains(const std::string& text, const char* phrase) { return text.find(phrase) != std::string::npos; }

TEST_F(Explain, AgreesWithTheCheckOnGeneratedCases)
{
    std::mt19937 random(20261212);
    for (int round = 0; round < 20000; ++round) {
        AllowListConfig config;
        const std::string configText = randomConfig(random);
        parseConfig(configText, config);
        const std::string from = pick(random, SENDERS);
        const std::string to = randomField(random), cc = randomField(random), bcc = randomField(random);

        const bool verdict = checkRecipients(config, from, to, cc, bcc);
        const Explanation explanation = explainCheck(config, from, to, cc, bcc, OutputEncoding::Utf8);
        std::string shown = "configuration:\n" + configText + "from " + from + "\nlines:\n";
        for (const std::string& line : explanation.lines) shown += line + "\n";

        ASSERT_EQ(explanation.allowed, verdict) << shown;
        ASSERT_EQ(explanation.lines.size(), countEntries(to) + countEntries(cc) + countEntries(bcc)) << shown;
        for (const std::string& line : explanation.lines) {
            if (verdict) {
                // An allowed send: every entry was allowed or dropped out unjudged.
                EXPECT_TRUE(contains(line, ": allowed by ") || contains(line, "drops out")) << shown;
                EXPECT_FALSE(contains(line, "but that section")) << shown;
            } else {
                // A refused send: no section allowed everything, so no line may
                // claim a section as the decider without the reservation.
                EXPECT_FALSE(contains(line, ": allowed by section") && !contains(line, "but that section")) << shown;
            }
        }
    }
}

TEST_F(Explain, NamesListPatternAndLines)
{
    AllowListConfig config;
    parseConfig("ALL=^a@x$\n"
                "CC=^c@z$\n"
                "[S1]\n"
                "BCC=^b@y$\n",
                config);
    const Explanation got = explainCheck(config, "S1", "a@x\n", "c@z", "b@y\r\nq@q", OutputEncoding::Utf8);
    const std::vector<std::string> want = {
        "to \"a@x\": allowed by the default rules: ALL pattern \"^a@x$\" (line 1)",
        "cc \"c@z\": allowed by the default rules: CC pattern \"^c@z$\" (line 2)",
        "bcc \"b@y\": allowed by section \"S1\" (line 3): BCC pattern \"^b@y$\" (line 4), but that section does not "
        "allow every entry",
        "bcc \"q@q\": not allowed by any rule",
    };
    EXPECT_FALSE(got.allowed);
    EXPECT_EQ(got.lines, want);
}

}  // namespace
