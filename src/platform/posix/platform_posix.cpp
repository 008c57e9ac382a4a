// POSIX implementation of the platform services (native build: tests, tools,
// benchmarks).
#include "native_notice.h"
#include "platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = false;  // a directory, an I/O error: not a readable file
            break;
        }
        if (got == 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return ok;
}

void showNativeNotice(const std::string& text, const char* caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text.c_str());
}

void setNoticeOwner(void*) {}
