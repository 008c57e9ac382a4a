// The plug-in frame's text helpers: the substring search, the sender text
// taken from the host window's text, and the configuration path.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "frame_text.h"
#include "text_cases.h"

namespace {

// FindSubstring must return the very pointer std::strstr returns: the same position in the text,
// or null when both find nothing. For an empty pattern, strstr returns the text itself, so
// FindSubstring must too.
TEST(FindSubstring, AgreesWithStrstr)
{
    struct Case {
        const char* name;
        const char* text;
        const char* pattern;
    };
    // Byte-wise agreement is the rule, so a match that begins inside a double-byte character still
    // counts, and bytes above 0x7F compare as plain bytes.
    const Case cases[] = {
        {"empty pattern", "abc", ""},
        {"empty text and pattern", "", ""},
        {"empty text", "", "a"},
        {"at start", "From: x", "From: "},
        {"in middle", "xx From: y", "From: "},
        {"first of two", "From: a From: b", "From: "},
        {"lower case is no match", "from: a", "From: "},
        {"text ends inside pattern", "abc From:", "From: "},
        {"pattern longer than text", "Fr", "From: "},
        {"overlapping start", "aaab", "aab"},
        {"inside a double-byte character", "\x83\x46\x83\x46rom: ", "\x46rom"},
        {"high bytes", "\xff\xfe\xfd", "\xfe"},
    };
    for (const Case& c : cases) {
        const char* got = FindSubstring(c.text, c.pattern);
        const char* want = std::strstr(c.text, c.pattern);
        // Null results print offset -1, so a failure shows both positions.
        EXPECT_EQ(got, want) << c.name << ": got offset " << (got ? got - c.text : -1) << ", want "
                             << (want ? want - c.text : -1);
    }
}

TEST(SenderText, SkipsOneByteAfterTheMarkerAndNeverReadsPastTheText)
{
    const TextCase cases[] = {
        {"byte after marker skipped", "Compose - From: Xtaro@example.com", "taro@example.com"},
        {"blank after marker skipped", "From:  taro@example.com", "taro@example.com"},
        {"first letter eaten when no extra byte", "From: taro@example.com", "aro@example.com"},
        {"first marker counts", "From: Xfirst From: Xsecond", "first From: Xsecond"},
        {"lower-case marker is none", "from: Xtaro@example.com", ""},
        {"no marker", "Compose", ""},
        {"empty text", "", ""},
        {"text ends right after marker", "Compose From: ", ""},
        {"one byte after marker", "Compose From: X", ""},
        {"double-byte sender", "From: X\x91\xbe\x98\x59", "\x91\xbe\x98\x59"},
    };
    expectEachText(cases, [](const std::string& windowText) {
        // The text sits at the very end of its buffer, so a read past the
        // terminator would leave it (and AddressSanitizer would say so).
        std::unique_ptr<char[]> buffer(new char[windowText.size() + 1]);
        // The copy takes size()+1 bytes so that it includes the terminator, the last byte of the
        // buffer.
        std::memcpy(buffer.get(), windowText.c_str(), windowText.size() + 1);
        return senderTextOf(buffer.get());
    });
}

// Only a dot in the last path component, after the final backslash or slash, starts the extension
// that ".conf" replaces. Without one, ".conf" is appended: "C:\\Mail.x\\Plugins\\Quorvex" gains
// ".conf". An empty module name stays empty.
TEST(ConfigurationPath, ReplacesTheFileNamesExtensionOnly)
{
    const TextCase cases[] = {
        {"plain", "C:\\Mail\\Plugins\\Quorvex.dll", "C:\\Mail\\Plugins\\Quorvex.conf"},
        {"two dots keep the first", "C:\\Mail\\Plugins\\Quorvex.old.dll", "C:\\Mail\\Plugins\\Quorvex.old.conf"},
        {"dot only in a folder", "C:\\Mail.x\\Plugins\\Quorvex", "C:\\Mail.x\\Plugins\\Quorvex.conf"},
        {"dots in folder and name", "C:\\Mail.x\\Plugins\\Quorvex.dll", "C:\\Mail.x\\Plugins\\Quorvex.conf"},
        {"forward slashes", "Z:/mail.d/Quorvex", "Z:/mail.d/Quorvex.conf"},
        {"no folder", "Quorvex.dll", "Quorvex.conf"},
        {"no folder no dot", "Quorvex", "Quorvex.conf"},
        {"trailing dot", "C:\\Mail\\Quorvex.", "C:\\Mail\\Quorvex.conf"},
        {"upper-case extension", "C:\\Mail\\QUORVEX.DLL", "C:\\Mail\\QUORVEX.conf"},
        {"unreadable module name", "", ""},
    };
    expectEachText(cases, configurationPathFor);
}

}  // namespace
