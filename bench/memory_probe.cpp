// Heap figures of the core, measured with a counting allocator that replaces
// the global operator new and delete of this program: the peak and the
// retained heap of loading a 10,000-line configuration, and the heap growth
// over 100,000 checks made the way the plug-in makes them (checkRecipients,
// which makes the reload test first). Prints "NAME VALUE" lines; exits non-zero when a check's verdict is
// not the one its send was built for.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include "allow_list_config.h"
#include "platform.h"
#include "recipient_check.h"
#include "workload.h"

namespace {

struct HeapCounters {
    long long liveBytes = 0;
    long long peakBytes = 0;
    long long liveBlocks = 0;
    long long allocations = 0;
};
HeapCounters heap;

// Each block carries its size in front of it; 16 bytes keep the user part
// aligned as malloc aligns it.
constexpr std::size_t HEADER = 16;

void* countedAllocate(std::size_t size)
{
    void* block = std::malloc(size + HEADER);
    if (!block) return nullptr;
    *static_cast<std::size_t*>(block) = size;
    heap.liveBytes += static_cast<long long>(size);
    heap.liveBlocks += 1;
    heap.allocations += 1;
    if (heap.liveBytes > heap.peakBytes) heap.peakBytes = heap.liveBytes;
    return static_cast<char*>(block) + HEADER;
}

void countedFree(void* p) noexcept
{
    if (!p) return;
    void* block = static_cast<char*>(p) - HEADER;
    heap.liveBytes -= static_cast<long long>(*static_cast<std::size_t*>(block));
    heap.liveBlocks -= 1;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t size)
{
    if (void* p = countedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = countedAllocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }

namespace {

constexpr std::size_t CONFIG_LINES = 10000;
constexpr unsigned CHECKS = 100000;
constexpr unsigned WARM_UP_CHECKS = 1000;

void print(const char* name, long long value) { std::printf("%s %lld\n", name, value); }

}  // namespace

int main()
{
    unsigned notices = 0;
    setNoticeReceiver([&notices](const std::string&, const std::string&) { ++notices; });

    const std::string configText = workload::configOfLines(CONFIG_LINES);
    const std::string path = workload::writeTemporaryFile(configText, "quorvex-memory");
    AllowListConfig* config = AllowListConfig::instance();
    if (!config) return 1;

    const long long beforeLoad = heap.liveBytes;
    const long long allocationsBeforeLoad = heap.allocations;
    heap.peakBytes = heap.liveBytes;
    const bool loaded = config->load(path);
    const long long loadPeak = heap.peakBytes - beforeLoad;
    const long long retained = heap.liveBytes - beforeLoad;
    const long long loadAllocations = heap.allocations - allocationsBeforeLoad;
    if (!loaded || !config->defaultRules || config->senderRules.empty()) {
        std::fprintf(stderr, "memory probe: the %zu-line configuration did not load\n", CONFIG_LINES);
        std::remove(path.c_str());
        return 1;
    }

    // The same patterns compiled bare, for the allocations that the load
    // adds to the library's own.
    long long compileAllocations = 0;
    {
        const std::vector<std::string> sources = workload::compiledSources(configText);
        std::vector<std::unique_ptr<const Pattern>> compiled;
        compiled.reserve(sources.size());
        const long long before = heap.allocations;
        for (const std::string& source : sources) compiled.push_back(std::make_unique<const Pattern>(source, PATTERN_SYNTAX));
        compileAllocations = heap.allocations - before;
    }

    // In the generated file pattern j stands under ALL, TO, CC, BCC for
    // j % 4 = 0, 1, 2, 3, and section k selects the sender boss<k>@corp.example.
    const std::string from = "boss3@corp.example";
    const std::string allowedTo = workload::allowedEntry(0) + "\r\n" + workload::allowedEntry(1) + "\r\n" +
                                  workload::allowedEntry(4);
    const std::string allowedCc = workload::allowedEntry(2);
    const std::string refusedTo = allowedTo + "\r\n" + workload::refusedEntry(7);

    unsigned wrongVerdicts = 0;
    // The check makes the reload test itself.
    auto oneCheck = [&](unsigned n) {
        const bool wantAllowed = n % 2 == 0;
        const bool allowed = checkRecipients(from, wantAllowed ? allowedTo : refusedTo, allowedCc, std::string());
        if (allowed != wantAllowed) ++wrongVerdicts;
    };

    for (unsigned n = 0; n < WARM_UP_CHECKS; ++n) oneCheck(n);
    const long long beforeChecks = heap.liveBytes;
    const long long blocksBeforeChecks = heap.liveBlocks;
    heap.peakBytes = heap.liveBytes;
    notices = 0;
    for (unsigned n = 0; n < CHECKS; ++n) oneCheck(n);
    const long long growth = heap.liveBytes - beforeChecks;
    const long long blockGrowth = heap.liveBlocks - blocksBeforeChecks;
    const long long checkPeak = heap.peakBytes - beforeChecks;

    std::remove(path.c_str());
    if (wrongVerdicts != 0 || notices != CHECKS / 2) {
        std::fprintf(stderr, "memory probe: %u wrong verdicts, %u notices for %u refused sends\n", wrongVerdicts,
                     notices, CHECKS / 2);
        return 1;
    }
    print("config_10000_lines_peak_heap_bytes", loadPeak);
    print("config_10000_lines_retained_heap_bytes", retained);
    print("config_10000_lines_load_allocations", loadAllocations);
    print("config_10000_lines_bare_compile_allocations", compileAllocations);
    print("check_peak_heap_bytes", checkPeak);
    print("heap_growth_100000_checks_bytes", growth);
    print("heap_blocks_growth_100000_checks", blockGrowth);
    return 0;
}
