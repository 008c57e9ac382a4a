// The few operating-system services that the portable core needs: a file's
// last-write time, reading a file's bytes, and showing the rejection notice.
// One implementation lives in win32/, one in posix/; CMake picks the folder.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// A file's last-write time as one 64-bit count (on Windows the FILETIME's two
// halves, low half first; on POSIX seconds and nanoseconds folded together).
// Zero stands for "no file seen yet".
struct FileTime {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

inline bool operator==(const FileTime& a, const FileTime& b) { return a.low == b.low && a.high == b.high; }
inline bool operator!=(const FileTime& a, const FileTime& b) { return !(a == b); }

// Fills `out` with the last-write time of the file at `path` and returns true
// when the file was found; `out` is left alone otherwise.
bool readLastWriteTime(const std::string& path, FileTime& out);

// Reads the whole file at `path` as raw bytes (no line-end translation).
// Returns false when the file cannot be opened or read, and when it may have
// been written while it was read: a half-saved file is not the file, and a
// line cut short can be a wider rule than the whole line.
bool readFileBytes(const std::string& path, std::string& out);

// Test seam: `hook` runs inside every readFileBytes after the bytes were read
// and before the check that the file stayed the same, so a test can write to
// the file in the middle of a read. An empty hook removes it.
void setFileReadHook(std::function<void()> hook);

// How often the two file services above have been called in this process;
// lets tests and benchmarks prove what an unchanged reload costs.
struct FileServiceCounts {
    unsigned long metadataCalls = 0;
    unsigned long fileReads = 0;
};
FileServiceCounts& fileServiceCounts();

// Shows the rejection notice: `text` and `caption` are code page 932 bytes.
// When a receiver is installed, it gets the text instead of a message box
// (the dry-run tool and the tests use that); otherwise Windows shows a modal
// box with one OK button owned by the window given to setNoticeOwner, and
// POSIX writes the text to standard error.
void showNotice(const std::string& text, const char* caption);

using NoticeReceiver = std::function<void(const std::string& text, const std::string& caption)>;
void setNoticeReceiver(NoticeReceiver receiver);

// The window that owns the message box (a HWND on Windows; unused on POSIX).
void setNoticeOwner(void* window);
