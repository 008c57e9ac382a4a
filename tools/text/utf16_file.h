// Whether a file was saved as UTF-16 ("Unicode" in Notepad) where the plug-in
// reads Shift_JIS, and its text in UTF-8 for the tool to read or convert.
// Shift_JIS and ASCII text hold no NUL byte, so a file with a UTF-16
// byte-order mark, or with a NUL beside most of its letters, is UTF-16.
#pragma once

#include <string>

// What the plug-in makes of a UTF-16 configuration and the way out, for the
// dry run's warning and the lint's finding.
extern const char UTF16_CONFIG_PROBLEM[];

// True when `bytes` start with a UTF-16 byte-order mark (either order), or
// have no mark, an even size and more code units that are ASCII characters
// in one order than not.
bool looksLikeUtf16(const std::string& bytes);

// The text of a file for which looksLikeUtf16 holds, in UTF-8 without the
// byte-order mark; line ends stay as they are. A unit that forms no
// character (a surrogate without its pair, an odd last byte) becomes U+FFFD,
// which has no Shift_JIS form, so whoever converts the text further names
// its line.
std::string utf16ToUtf8(const std::string& bytes);
