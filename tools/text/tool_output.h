// Where quorvex-check writes: its results to standard output, its complaints
// (one line each, prefixed with the program's name) to standard error. In
// UTF-8 (the default) a Windows console gets the text as characters; in
// every other case the bytes go out as they are.
#pragma once

#include <string>

#include "encoding.h"

// The encoding the output is in; UTF-8 until set.
void setOutputEncoding(OutputEncoding encoding);

// A UTF-8 text in the output encoding, for a message; characters that the
// output encoding lacks make the text's bytes outside ASCII show as \xHH.
std::string utf8ForOutput(const std::string& utf8);

// A word of the command line (a file name, a typed text) in the output
// encoding, for a message: main gets its words in the system's encoding (the
// ANSI code page on Windows, the locale's elsewhere), which need not be the
// output's. Bytes that cannot be shown as text there are shown as \xHH.
std::string argumentForOutput(const std::string& word);

// Writes `bytes` (in the output encoding) to standard output.
void writeOut(const std::string& bytes);

// Writes "quorvex-check: MESSAGE" as one line to standard error; line breaks
// inside the message become blanks.
void complain(const std::string& message);
