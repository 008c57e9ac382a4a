// The tools' conversions between code page 932 (Shift_JIS), UTF-8 and what
// a user types, done by the platform: iconv on POSIX
// (posix/text_conversion_posix.cpp), the Windows code page functions in the
// .exe (win32/text_conversion_win32.cpp). Only the tools link them
// (quorvex_tool_platform), never the DLL.
#pragma once

#include <string>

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

// A word of main's argv (a file name, a typed text) as UTF-8, for messages:
// on POSIX from the locale's encoding, on Windows from the ANSI code page, in
// which the runtime hands main its words. False when the bytes are no text in
// that encoding.
bool argumentToUtf8(const std::string& argument, std::string& out);
