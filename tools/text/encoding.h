// Code page 932 (Shift_JIS) bytes, the plug-in's only text, and the encodings
// people use around it: what the dry-run tool prints (the raw bytes, or UTF-8
// for a terminal) and what it reads (a typed command line, a UTF-8 file). The
// character split is shared; the conversions are the platform's
// (text_conversion.h: iconv on POSIX, the Windows code page functions in the
// .exe).
#pragma once

#include <cstddef>
#include <string>

#include "text_conversion.h"

enum class OutputEncoding { Utf8, Cp932 };

// True for a byte that starts a double-byte Shift_JIS character.
inline bool isCp932LeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// True for a byte that can end a double-byte Shift_JIS character.
inline bool isCp932TrailByte(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// The whole text in UTF-8. Bytes that form no character (a lone lead byte, a
// byte outside the code page) become U+FFFD, so the output is always valid
// UTF-8 and the same on every platform.
std::string cp932ToUtf8(const std::string& bytes);

// The text as the chosen encoding wants it: unchanged for cp932.
std::string encodeForOutput(const std::string& bytes, OutputEncoding encoding);

// For quoting configuration or entry text inside a one-line message: control
// bytes are shown as \r, \n, \t or \xHH so that the message stays one line,
// and so are bytes that form no Shift_JIS character (a lead byte whose pair
// the code page leaves undefined is shown as \xHH, the next byte as itself);
// then the text is encoded like encodeForOutput.
std::string quoteForMessage(const std::string& bytes, OutputEncoding encoding);

// The whole text in UTF-8 for a document that escapes on its own (JSON):
// bytes that form no Shift_JIS character are shown as \xHH, as in
// quoteForMessage, and every other byte, control bytes included, is kept as
// its character.
std::string cp932ToUtf8Marked(const std::string& bytes);
