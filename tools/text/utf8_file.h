// Whether a configuration file was saved as UTF-8 where the plug-in reads
// Shift_JIS. Short Japanese texts can be valid in both encodings, so the
// judgement weighs which reading gives the characters people write.
#pragma once

#include <cstddef>
#include <string>

const char UTF8_BOM[] = "\xEF\xBB\xBF";

// Decodes the UTF-8 character at `at` (strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF); returns its length in bytes and sets
// `codePoint`, or 0 when the bytes there form no character.
std::size_t decodeUtf8(const std::string& bytes, std::size_t at, unsigned& codePoint);

// Appends the UTF-8 form of `codePoint` (at most U+10FFFF, no surrogate).
void appendUtf8(unsigned codePoint, std::string& out);

// True when the whole text is valid UTF-8.
bool isValidUtf8(const std::string& bytes);

// True when `bytes` starts with a byte-order mark, or is valid UTF-8 holding
// Japanese characters and its Shift_JIS reading is invalid, or has no more
// common characters than the UTF-8 reading has Japanese ones or than it has
// rare ones itself.
bool looksLikeUtf8(const std::string& bytes);
