// Win32 implementation of the platform services (the DLL and the .exe tools).
#include "file_read_hook.h"
#include "native_notice.h"
#include "pattern_traits.h"
#include "platform.h"
#include "read_reserve.h"

#include <windows.h>

namespace {
HWND noticeOwner = nullptr;
}  // namespace

bool readLastWriteTime(const std::string& path, FileTime& out)
{
    ++fileServiceCounts().metadataCalls;
    WIN32_FIND_DATAA data;
    HANDLE search = FindFirstFileA(path.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    out.low = data.ftLastWriteTime.dwLowDateTime;
    out.high = data.ftLastWriteTime.dwHighDateTime;
    return true;
}

namespace {
// The size and last-write time of an open file; false when Windows cannot
// tell them.
bool handleState(HANDLE file, ULONGLONG& size, FILETIME& written)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file, &info)) return false;
    size = (static_cast<ULONGLONG>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    written = info.ftLastWriteTime;
    return true;
}

// Reads from `file` to its end into `out`; false on a read error.
bool readToEnd(HANDLE file, std::string& out)
{
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        out.append(buffer, got);
    }
}
}  // namespace

bool readFileBytes(const std::string& path, std::string& out)
{
    ++fileServiceCounts().fileReads;
    // Read sharing only: while an editor holds the file open for writing (in
    // the middle of a save), the open fails with a sharing violation and the
    // caller treats the file as unreadable until the next check, instead of
    // judging a half-written file; and no writer can open it while it is
    // read here. The size and time compared around the read guard against
    // whatever still gets through (a writer through a file mapping).
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    out.clear();
    ULONGLONG sizeBefore = 0, sizeAfter = 0;
    FILETIME writtenBefore{}, writtenAfter{};
    bool ok = handleState(file, sizeBefore, writtenBefore);
    if (ok) reserveFor(out, sizeBefore);
    ok = ok && readToEnd(file, out);
    runFileReadHook();
    ok = ok && handleState(file, sizeAfter, writtenAfter) && sizeAfter == sizeBefore && sizeAfter == out.size() &&
         CompareFileTime(&writtenAfter, &writtenBefore) == 0;
    CloseHandle(file);
    return ok;
}

const std::bitset<256>& classEntriesWritten()
{
    static const std::bitset<256> written = [] {
        // The very call the library makes, over a buffer that starts with a
        // value no class answer can take (the class bits end at 0x200).
        char bytes[256];
        for (int i = 0; i < 256; ++i) bytes[i] = static_cast<char>(i);
        WORD classes[256];
        for (WORD& entry : classes) entry = 0xFFFF;
        std::bitset<256> result;
        if (GetStringTypeExA(GetUserDefaultLCID(), CT_CTYPE1, bytes, 256, classes)) {
            for (int i = 0; i < 256; ++i) result[i] = classes[i] != 0xFFFF;
        }
        return result;
    }();
    return written;
}

void showNativeNotice(const std::string& text, const char* caption)
{
    MessageBoxA(noticeOwner, text.c_str(), caption, MB_OK);
}

void setNoticeOwner(void* window) { noticeOwner = static_cast<HWND>(window); }
