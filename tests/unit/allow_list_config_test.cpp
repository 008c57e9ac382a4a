// The configuration store: loading from a file and reloading on change.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;

namespace {

class ConfigReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = dir.file("Quorvex.conf");
        config = AllowListConfig::instance();
        ASSERT_NE(config, nullptr);
        config->clear();
        config->path.clear();
        config->lastWriteTime = FileTime{};
        config->fileFound = false;
        config->ruleTexts = RuleTexts::Keep;  // defaultTo() reads them
    }
    void TearDown() override
    {
        config->clear();
        config->path.clear();
        config->fileFound = false;
        config->ruleTexts = RuleTexts::Drop;
    }
    // Which TO patterns the default rules hold now ("" when there are none).
    std::string defaultTo() const
    {
        if (!config->defaultRules || config->defaultRules->to.empty()) return "";
        return config->defaultRules->to.front().source;
    }
    void save(const std::string& text, long seconds)
    {
        writeFile(path, text);
        setWriteTime(path, seconds);
    }

    TempDir dir;
    std::string path;
    AllowListConfig* config = nullptr;
};

TEST_F(ConfigReload, LoadReadsFileAndRemembersItsTime)
{
    save("TO=one\n", 1000000);
    EXPECT_TRUE(config->load(path));
    EXPECT_EQ(defaultTo(), "one");
    EXPECT_EQ(config->path, path);
    EXPECT_FALSE(config->hasChanged());
}

TEST_F(ConfigReload, LoadWithOwnPathArgument)
{
    save("TO=one\n", 1000000);
    config->path = path;
    EXPECT_TRUE(config->load(config->path));
    EXPECT_EQ(defaultTo(), "one");
}

TEST_F(ConfigReload, ReloadFollowsTheFile)
{
    save("TO=one\n", 1000000);
    config->load(path);

    struct Step {
        const char* name;
        const char* text;  // null: delete the file
        long seconds;
        std::string want;
    } steps[] = {
        {"unchanged file keeps rules", "TO=one\n", 1000000, "one"},
        {"newer file is read", "TO=two\n", 1000500, "two"},
        {"older copy put back is read too", "TO=three\n", 999000, "three"},
        {"file saved empty empties the rules", "", 999500, ""},
        {"file saved again is read", "TO=four\n", 999600, "four"},
        {"deleted file: its rules stop applying", nullptr, 0, ""},
        {"file appears again and is read", "TO=five\n", 999700, "five"},
    };
    for (const Step& step : steps) {
        if (step.text) {
            save(step.text, step.seconds);
        } else {
            std::remove(path.c_str());
        }
        reloadConfigIfChanged();
        EXPECT_EQ(defaultTo(), step.want) << step.name;
    }
}

TEST_F(ConfigReload, SameTimeMeansNoReread)
{
    // A change that keeps the last-write time is not seen: only the time counts.
    save("TO=one\n", 1000000);
    config->load(path);
    save("TO=two\n", 1000000);
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(defaultTo(), "one");
}

TEST_F(ConfigReload, UnchangedReloadCostsOneMetadataCallAndNoRead)
{
    save("TO=one\n", 1000000);
    config->load(path);
    const FileServiceCounts before = fileServiceCounts();
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(fileServiceCounts().metadataCalls - before.metadataCalls, 1u);
    EXPECT_EQ(fileServiceCounts().fileReads - before.fileReads, 0u);
}

TEST_F(ConfigReload, SavingTheSameBytesAgainReadsTheFileOnce)
{
    // An editor's save that changes nothing but the time: the next check
    // reads the file once, to its end, and the one after reads nothing.
    const std::string text = "TO=^one$\n[^boss$]\nCC=^two$\n";
    save(text, 1000000);
    ASSERT_TRUE(config->load(path));
    const std::string loaded = describe(*config);
    unsigned wholeReads = 0;  // reads that got to the end of the file
    setFileReadHook([&] { ++wholeReads; });
    const unsigned long readsBefore = fileServiceCounts().fileReads;

    save(text, 1000500);
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(wholeReads, 1u) << "the save with a new time must be read exactly once";
    EXPECT_EQ(fileServiceCounts().fileReads - readsBefore, 1u);
    EXPECT_EQ(describe(*config), loaded);

    EXPECT_TRUE(reloadConfigIfChanged());
    setFileReadHook(nullptr);
    EXPECT_EQ(wholeReads, 1u) << "the check after it read the file again";
    EXPECT_EQ(fileServiceCounts().fileReads - readsBefore, 1u);
}

TEST_F(ConfigReload, MissingAtStartThenAppearing)
{
    EXPECT_FALSE(config->load(path));
    EXPECT_EQ(config->defaultRules, nullptr);
    EXPECT_EQ(config->lastWriteTime, FileTime{});
    EXPECT_FALSE(config->hasChanged()) << "still missing: nothing to re-read";
    save("TO=late\n", 1000000);
    EXPECT_TRUE(config->hasChanged());
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(defaultTo(), "late");
}

TEST_F(ConfigReload, UnreadableFileIsRetriedAtTheNextCheck)
{
    // A file that exists but cannot be opened (a directory stands in for a
    // file held exclusively by an editor) leaves the rules empty, and the
    // next check tries again instead of waiting for the next save.
    save("TO=one\n", 1000000);
    config->load(path);
    std::remove(path.c_str());
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    reloadConfigIfChanged();
    EXPECT_EQ(defaultTo(), "");
    rmdir(path.c_str());
    save("TO=one\n", 1000000);  // back with the very time it had before
    reloadConfigIfChanged();
    EXPECT_EQ(defaultTo(), "one");
}

TEST_F(ConfigReload, AFileWrittenDuringTheReadIsNeverJudgedAsTheFile)
{
    // The line cut short is a wider rule: it allows
    // bob@example.com.attacker.net, which the whole line refuses.
    const std::string whole = "TO=^[^@\\s]+@example\\.com$\r\n";
    const std::string cut = whole.substr(0, 18);
    ASSERT_EQ(cut, "TO=^[^@\\s]+@exampl");
    const std::string attacker = "bob@example.com.attacker.net";
    NoticeCatcher notices;

    struct Case {
        const char* name;
        std::string atStart;
        std::function<void()> duringRead;
    } cases[] = {
        {"the save goes on", cut, [&] { writeFile(path, whole); }},
        {"rewritten to the same length with a new time", std::string(cut.size(), '#'),
         [&] {
             writeFile(path, cut);
             setWriteTime(path, 2000000);
         }},
        {"cut back during the read", whole, [&] { writeFile(path, cut); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(c.atStart, 1000000);
        setFileReadHook(c.duringRead);
        EXPECT_FALSE(config->load(path));
        setFileReadHook(nullptr);
        EXPECT_EQ(defaultTo(), "");
        EXPECT_EQ(config->lastWriteTime, FileTime{}) << "a torn read must be retried at the next check";
        EXPECT_FALSE(evaluate(*config, "s", attacker).allowed);
    }

    // Once the writer is done, the next check reads the whole file.
    save(whole, 3000000);
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(defaultTo(), "^[^@\\s]+@example\\.com$");
    EXPECT_FALSE(evaluate(*config, "s", attacker).allowed);
    EXPECT_TRUE(evaluate(*config, "s", "ann@example.com").allowed);
}

TEST_F(ConfigReload, ALoadKeepsTheRuleTextsOnlyWhenAsked)
{
    save("TO=one\n[boss]\nCC=two\n", 1000000);
    config->ruleTexts = RuleTexts::Drop;  // as the plug-in loads
    EXPECT_TRUE(config->load(path));
    ASSERT_NE(config->defaultRules, nullptr);
    ASSERT_EQ(config->senderRules.size(), 1u);
    EXPECT_EQ(defaultTo(), "");
    EXPECT_EQ(config->defaultRules->to.front().line, 1u);
    EXPECT_EQ(config->senderRules[0].name, "");
    EXPECT_EQ(config->senderRules[0].line, 2u);

    // A reload keeps whatever the object was told.
    config->ruleTexts = RuleTexts::Keep;
    save("TO=three\n[boss]\nCC=two\n", 2000000);
    EXPECT_TRUE(reloadConfigIfChanged());
    EXPECT_EQ(defaultTo(), "three");
    EXPECT_EQ(config->senderRules[0].name, "boss");
}

TEST_F(ConfigReload, AReadWithoutAWriteIsTheFile)
{
    save("TO=one\n", 1000000);
    bool hookRan = false;
    setFileReadHook([&] { hookRan = true; });
    EXPECT_TRUE(config->load(path));
    setFileReadHook(nullptr);
    EXPECT_TRUE(hookRan);
    EXPECT_EQ(defaultTo(), "one");
}

}  // namespace
