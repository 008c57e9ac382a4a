// UTF-8 code points: one character decoded from its bytes, or encoded into
// them. Below the judgements of files and the output's encodings, which all
// speak UTF-8 through these two.
#pragma once

#include <cstddef>
#include <string>

// Decodes the UTF-8 character at `at` (strictly: no overlong forms, no
// surrogates, nothing past U+10FFFF); returns its length in bytes and sets
// `codePoint`, or 0 when the bytes there form no character.
std::size_t decodeUtf8(const std::string& bytes, std::size_t at, unsigned& codePoint);

// Appends the UTF-8 form of `codePoint` (at most U+10FFFF, no surrogate).
void appendUtf8(unsigned codePoint, std::string& out);
