// Win32 implementation of the platform services (the DLL and the .exe tools).
#include "native_notice.h"
#include "platform.h"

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

bool readFileBytes(const std::string& path, std::string& out)
{
    ++fileServiceCounts().fileReads;
    // Shared read and write, like the C runtime's own open: an editor that
    // holds the file exclusively still makes this fail, and the caller retries.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    out.clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        if (got == 0) break;
        out.append(buffer, got);
    }
    CloseHandle(file);
    return ok;
}

void showNativeNotice(const std::string& text, const char* caption)
{
    MessageBoxA(noticeOwner, text.c_str(), caption, MB_OK);
}

void setNoticeOwner(void* window) { noticeOwner = static_cast<HWND>(window); }
