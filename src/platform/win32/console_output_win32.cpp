// A Windows console as the output of the .exe: the text goes in as UTF-16
// characters, so the console's code page (932, 437, 65001) does not matter.
#include "console_output.h"

#include <windows.h>

namespace {

// The console behind `stream`, flushed; null when the stream is no console.
HANDLE consoleOf(std::FILE* stream)
{
    const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) return nullptr;
    std::fflush(stream);  // what went out through the runtime before stays in order
    return handle;
}

}  // namespace

bool writeConsoleBytes(std::FILE* stream, const std::string& bytes)
{
    const HANDLE handle = consoleOf(stream);
    if (!handle) return false;
    DWORD written = 0;
    return bytes.empty() ||
           (WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
            written == bytes.size());
}

bool writeConsoleText(std::FILE* stream, const std::string& utf8)
{
    const HANDLE handle = consoleOf(stream);
    if (!handle) return false;
    if (utf8.empty()) return true;
    // Invalid sequences become U+FFFD; the tool's UTF-8 has none.
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    if (length <= 0) return false;
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &wide[0], length);
    // A bare line feed moves to the next line's start in a console as well.
    const wchar_t* next = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(handle, next, left, &written, nullptr) || written == 0) return false;
        next += written;
        left -= written;
    }
    return true;
}
