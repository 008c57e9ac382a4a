// POSIX implementation of the platform services (native build: tests, tools,
// benchmarks).
#include "file_read_hook.h"
#include "native_notice.h"
#include "platform.h"
#include "read_reserve.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
// Seconds and nanoseconds folded into 100 ns ticks, like a Windows FILETIME.
FileTime fileTimeOf(const struct stat& info)
{
    const std::uint64_t ticks = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 10000000u +
                                static_cast<std::uint64_t>(info.st_mtim.tv_nsec) / 100u;
    FileTime time;
    time.low = static_cast<std::uint32_t>(ticks);
    time.high = static_cast<std::uint32_t>(ticks >> 32);
    return time;
}

// Reads from `fd` to its end into `out`; false on a read error (a
// directory, an I/O error).
bool readToEnd(int fd, std::string& out)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        out.append(buffer, static_cast<std::size_t>(got));
    }
}
}  // namespace

bool readLastWriteTime(const std::string& path, FileTime& out)
{
    ++fileServiceCounts().metadataCalls;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    out = fileTimeOf(info);
    return true;
}

bool readFileBytes(const std::string& path, std::string& out)
{
    ++fileServiceCounts().fileReads;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    // POSIX has no share modes to keep a writer out while the file is read.
    // A write during the read of a regular file shows as a changed size or
    // time, or as fewer or more bytes than the size; such a read is not the
    // file. Pipes and devices have no size to compare.
    struct stat before {};
    struct stat after {};
    bool ok = fstat(fd, &before) == 0;
    if (ok && S_ISREG(before.st_mode)) reserveFor(out, static_cast<std::uint64_t>(before.st_size));
    ok = ok && readToEnd(fd, out);
    runFileReadHook();
    if (ok && S_ISREG(before.st_mode)) {
        ok = fstat(fd, &after) == 0 && after.st_size == before.st_size && fileTimeOf(after) == fileTimeOf(before) &&
             static_cast<std::uint64_t>(after.st_size) == out.size();
    }
    close(fd);
    return ok;
}

void showNativeNotice(const std::string& text, const char* caption)
{
    std::fprintf(stderr, "[%s] %s\n", caption, text.c_str());
}

void setNoticeOwner(void*) {}
