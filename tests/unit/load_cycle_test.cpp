// Load, reload and check cycles through the process-wide configuration, the
// way the plug-in runs them: files that change, vanish, come back and carry
// lines that do not compile. Also the driver of the valgrind stage
// (scripts/test-valgrind.sh), which looks for leaks and bad reads here.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "recipient_check.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct Variant {
    const char* name;
    const char* text;      // null: no file
    bool wantAnnAllowed;   // To "ann@corp.jp" from "boss@corp.jp"
    bool wantZedAllowed;   // To "zed@ext.jp" from "boss@corp.jp"
};

const Variant VARIANTS[] = {
    {"default allows corp", "ALL=^[a-z]+@corp\\.jp$\n", true, false},
    {"section allows ext for boss", "TO=^ann@corp\\.jp$\r\n[^boss@]\r\nTO=@ext\\.jp$\r\n", true, true},
    {"file gone", nullptr, false, false},
    {"lines that do not compile", "TO=(\nALL=[\n[(]\nTO=.*\n[boss]\nCC=x\nTO=^zed@ext\\.jp$\n", false, true},
    {"empty file", "", false, false},
    {"many sections", "[a]\nTO=a\n[b]\nTO=b\n[boss]\nALL=^ann@\n[boss]\nTO=^zed@\n[c]\nTO=c\n", true, true},
};

TEST(LoadCycle, ReloadFollowsTheFileThroughChanges)
{
    TempDir dir;
    const std::string path = dir.file("Quorvex.conf");
    AllowListConfig* config = AllowListConfig::instance();
    ASSERT_NE(config, nullptr);
    config->load(path);  // missing at start-up

    NoticeCatcher catcher;
    long stamp = 1000000;
    for (int round = 0; round < 60; ++round) {
        const Variant& v = VARIANTS[round % (sizeof VARIANTS / sizeof VARIANTS[0])];
        if (v.text) {
            writeFile(path, v.text);
            setWriteTime(path, stamp += 10);
        } else {
            std::remove(path.c_str());
        }
        // The check itself reads a file that changed.
        const bool ann = checkRecipients("boss@corp.jp", "ann@corp.jp", "", "");
        const bool zed = checkRecipients("boss@corp.jp", "zed@ext.jp", "", "");
        EXPECT_EQ(ann, v.wantAnnAllowed) << "round " << round << ", " << v.name << ": ann got " << ann;
        EXPECT_EQ(zed, v.wantZedAllowed) << "round " << round << ", " << v.name << ": zed got " << zed;
    }
    std::remove(path.c_str());
    config->load(path);
}

TEST(LoadCycle, UnchangedFileIsNotReadAgain)
{
    TempDir dir;
    const std::string path = dir.file("Quorvex.conf");
    writeFile(path, "ALL=.*\n");
    AllowListConfig* config = AllowListConfig::instance();
    ASSERT_NE(config, nullptr);
    config->load(path);
    const unsigned long readsBefore = fileServiceCounts().fileReads;
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(checkRecipients("s", "x", "", ""));
    EXPECT_EQ(fileServiceCounts().fileReads, readsBefore) << "an unchanged file was read again";
    std::remove(path.c_str());
    config->load(path);
}

}  // namespace
