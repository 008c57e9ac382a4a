// The frame's portable text helpers: substring search, sender text and the
// configuration path.
#include "frame_text.h"

const char* FindSubstring(const char* text, const char* pattern)
{
    if (*pattern == '\0') return text;
    for (const char* start = text; *start != '\0'; ++start) {
        const char* t = start;
        const char* p = pattern;
        while (*p != '\0' && *t == *p) {
            ++t;
            ++p;
        }
        if (*p == '\0') return start;
        // The text ran out in the middle of the pattern: no later start can match.
        if (*t == '\0') return nullptr;
    }
    return nullptr;
}

std::string senderTextOf(const char* windowText)
{
    const char* marker = FindSubstring(windowText, SENDER_MARKER);
    if (!marker) return std::string();
    // The skip steps over one byte after the marker; when that byte is the
    // terminator, stepping over it would read beyond the text.
    const char* afterMarker = marker + (sizeof SENDER_MARKER - 1);
    if (*afterMarker == '\0') return std::string();
    static_assert(SENDER_SKIP == sizeof SENDER_MARKER, "one byte skipped after the marker");
    return std::string(marker + SENDER_SKIP);
}

std::string configurationPathFor(const std::string& modulePath)
{
    if (modulePath.empty()) return std::string();
    const std::string::size_type separator = modulePath.find_last_of("\\/");
    const std::string::size_type fileName = separator == std::string::npos ? 0 : separator + 1;
    const std::string::size_type dot = modulePath.rfind('.');
    if (dot == std::string::npos || dot < fileName) return modulePath + CONFIG_EXTENSION;
    return modulePath.substr(0, dot) + CONFIG_EXTENSION;
}
