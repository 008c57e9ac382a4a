// Memory running out while the configuration is read: whatever allocation
// fails, the store ends up either with the whole file or with a subset of it
// that the next check reads again, never with a quiet half of it. And memory
// running out around a send's check: the send is refused, never let through.
// A test program of its own, because it replaces the global allocator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "recipient_check.h"
#include "send_rules.h"
#include "test_support.h"

namespace {
// Allocations still allowed before the next one fails; negative: no limit.
long allocationsLeft = -1;
}  // namespace

void* operator new(std::size_t size)
{
    if (allocationsLeft == 0) throw std::bad_alloc();
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using namespace testing_support;

namespace {

// Runs first, before anything made the configuration object.
TEST(OutOfMemory, NoConfigurationObjectRefusesTheSend)
{
    const SendTexts send{"me", {"a", "", ""}};
    allocationsLeft = 0;
    const SendJudgement judged = judgeSend(send, nullptr);
    allocationsLeft = -1;
    EXPECT_EQ(judged.end, SendEnd::NoConfiguration);
    EXPECT_FALSE(judged.verdict.allowed);
    EXPECT_TRUE(judged.verdict.listed.empty());
    // The next send tries again, and finds the object.
    EXPECT_NE(AllowListConfig::instance(), nullptr);
}

TEST(OutOfMemory, ACheckThatRunsOutRefuses)
{
    AllowListConfig* config = AllowListConfig::instance();
    ASSERT_NE(config, nullptr);
    parseText(*config, "TO=^a$\n[s]\nTO=^b$\nCC=.*\n");
    // Refused by the rules: the section does not allow z.
    const std::string from = "s", to = "a\nb\nz", cc = "c";
    NoticeCatcher catcher;
    bool completed = false;
    for (long limit = 0; !completed && limit < 1000; ++limit) {
        allocationsLeft = limit;
        bool allowed = false;
        try {
            allowed = checkRecipients(from, to, cc, "");
            completed = allocationsLeft > 0;
        } catch (const std::bad_alloc&) {
            // Only the notice's own text: the frame shows the fixed bytes.
        }
        allocationsLeft = -1;
        EXPECT_FALSE(allowed) << "limit " << limit;
        EXPECT_TRUE(rejectedAddresses.empty()) << "limit " << limit;
    }
    EXPECT_TRUE(completed) << "the check never ran to its end within the limits tried";
    config->clear();
}

TEST(OutOfMemory, ReloadNeverKeepsAQuietPartOfTheFile)
{
    TempDir dir;
    const std::string path = dir.file("Quorvex.conf");
    writeFile(path, "ALL=^a@office$\nTO=^b$\n[boss]\nCC=^c$\nBCC=^d$\n[other]\nTO=^e$\n");
    AllowListConfig* config = AllowListConfig::instance();
    ASSERT_TRUE(config->load(path));
    const std::string whole = describe(*config);

    bool completed = false;
    for (long limit = 0; !completed && limit < 10000; ++limit) {
        config->clear();
        config->fileFound = false;  // make the next reload read the file
        allocationsLeft = limit;
        try {
            completed = reloadConfigIfChanged();
        } catch (const std::bad_alloc&) {
        }
        allocationsLeft = -1;
        const std::string got = describe(*config);
        if (got == whole) continue;
        // A part of the file: it must never be taken for the whole of it.
        EXPECT_TRUE(config->hasChanged()) << "limit " << limit << ": partial rules kept as if complete: " << got;
        EXPECT_TRUE(reloadConfigIfChanged());
        EXPECT_EQ(describe(*config), whole) << "limit " << limit << ": the next check must read the file again";
    }
    EXPECT_TRUE(completed) << "the load never finished within the allocation limits tried";
    config->clear();
}

}  // namespace
