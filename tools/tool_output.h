// Where quorvex-check writes: its results to standard output, its complaints
// (one line each, prefixed with the program's name) to standard error.
#pragma once

#include <string>

// Writes `bytes` to standard output as they are.
void writeOut(const std::string& bytes);

// Writes "quorvex-check: MESSAGE" as one line to standard error; line breaks
// inside the message become blanks.
void complain(const std::string& message);
