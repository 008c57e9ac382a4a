// POSIX implementation of the platform services (native build: tests, tools,
// benchmarks).
#include "platform.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>

namespace {
NoticeReceiver& receiver()
{
    static NoticeReceiver instance;
    return instance;
}
}  // namespace

FileServiceCounts& fileServiceCounts()
{
    static FileServiceCounts counts;
    return counts;
}

bool readLastWriteTime(const std::string& path, FileTime& out)
{
    ++fileServiceCounts().metadataCalls;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    // Fold seconds and nanoseconds into 100 ns ticks, like a Windows FILETIME.
    const std::uint64_t ticks = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10000000u +
                                static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100u;
    out.low = static_cast<std::uint32_t>(ticks);
    out.high = static_cast<std::uint32_t>(ticks >> 32);
    return true;
}

bool readFileBytes(const std::string& path, std::string& out)
{
    ++fileServiceCounts().fileReads;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

void showNotice(const std::string& text, const char* caption)
{
    if (receiver()) {
        receiver()(text, caption);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", caption, text.c_str());
}

void setNoticeReceiver(NoticeReceiver r) { receiver() = std::move(r); }

void setNoticeOwner(void*) {}
