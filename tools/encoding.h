// Code page 932 (Shift_JIS) bytes, the plug-in's only text, and the encodings
// people use around it: what the dry-run tool prints (the raw bytes, or UTF-8
// for a terminal) and what it reads (a typed command line, a UTF-8 file). The
// character split is shared; the conversions are the platform's (iconv on
// POSIX, the Windows code page functions in the .exe).
#pragma once

#include <cstddef>
#include <string>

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

// Converts the double-byte character [lead, trail] to UTF-8 and appends it to
// `out`. False when the code page has no character for it.
bool convertCp932Pair(unsigned char lead, unsigned char trail, std::string& out);

// The UTF-8 text `utf8` as code page 932 bytes. False when it is not valid
// UTF-8 or holds a character that code page 932 lacks (nothing is replaced
// by a look-alike).
bool utf8ToCp932(const std::string& utf8, std::string& out);

// A command-line argument as the user typed it, as code page 932 bytes: on
// POSIX converted from the locale's encoding (UTF-8 when the locale names
// none, as the C locale does; Shift_JIS locales are taken as code page 932);
// on Windows from the wide command line, so that no character is lost to
// the runtime's best-fit narrowing. `index` is the place in main's argv of
// the argument that holds the text, as all of it or as its end ("--to=TEXT"),
// -1 when unknown; `argument` is the narrow text. False when the text cannot
// be converted.
bool typedArgumentToCp932(int index, const std::string& argument, std::string& out);

// The whole text in UTF-8. Bytes that form no character (a lone lead byte, a
// byte outside the code page) become U+FFFD, so the output is always valid
// UTF-8 and the same on every platform.
std::string cp932ToUtf8(const std::string& bytes);

// The text as the chosen encoding wants it: unchanged for cp932.
std::string encodeForOutput(const std::string& bytes, OutputEncoding encoding);

// For quoting configuration or entry text inside a one-line message: control
// bytes are shown as \r, \n, \t or \xHH so that the message stays one line,
// and so are bytes that form no Shift_JIS character; then the text is encoded
// like encodeForOutput.
std::string quoteForMessage(const std::string& bytes, OutputEncoding encoding);
