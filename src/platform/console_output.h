// Text for a console: a Windows console takes characters (WriteConsoleW), so
// Japanese reads right whatever its code page; a file or pipe, and any
// terminal elsewhere, takes the bytes as they are.
#pragma once

#include <cstdio>
#include <string>

// Writes the UTF-8 text to `stream` as characters when the stream is a
// console that takes them; false, with nothing written, when it is not.
bool writeConsoleText(std::FILE* stream, const std::string& utf8);

// Writes `bytes` to `stream` in one piece when the stream is a console, so
// that the console never sees a double-byte character split in two (the
// runtime hands an unbuffered console a byte at a time); false, with
// nothing written, when it is not a console.
bool writeConsoleBytes(std::FILE* stream, const std::string& bytes);
