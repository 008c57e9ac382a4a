// The frame's text work that needs no Windows: the substring search, the
// sender text taken from the host window's text, and the configuration path
// derived from the DLL's own path. Kept portable so it is unit-tested natively.
#pragma once

#include <string>

// The sender line of the host window starts with this marker.
constexpr char SENDER_MARKER[] = "From: ";
// The sender text begins this many bytes after the first byte of the marker,
// one byte beyond its blank.
constexpr unsigned SENDER_SKIP = 7;

constexpr char CONFIG_EXTENSION[] = ".conf";

// The first occurrence of `pattern` in `text` (both zero-terminated), byte by
// byte and case-sensitively; `text` itself for an empty pattern; null when
// there is none. Same result as strstr.
const char* FindSubstring(const char* text, const char* pattern);

// The sender text in a zero-terminated window text: what follows the first
// "From: " after skipping one more byte. Never reads past the terminator: with
// no marker, or with the text ending right after the marker, it is empty.
std::string senderTextOf(const char* windowText);

// The configuration file's path for the DLL at `modulePath`: the extension
// (from the last '.' of the file name, after the last '\' or '/') replaced by
// ".conf", or ".conf" appended when the file name has no '.'. A '.' in a
// directory name never counts, so the file is always looked for next to the
// DLL. An empty module path (its name could not be read) gives an empty path,
// which no load can open: the configuration then stays empty.
std::string configurationPathFor(const std::string& modulePath);
