// The Shift_JIS copy of a configuration saved as UTF-8 or UTF-16
// (--write-sjis): the text the plug-in can read, made whole in memory, or
// the reasons it cannot be made; never half of it.
#pragma once

#include <string>
#include <vector>

// Converts `bytes` (UTF-16 as looksLikeUtf16 judges it, else UTF-8; with or
// without a byte-order mark, which is dropped) to code page 932; line ends
// stay as they are. On failure returns false and fills `problems` with one
// line each, "line N: ...": the file is not UTF-8, or a character has no
// Shift_JIS form.
bool shiftJisCopy(const std::string& bytes, std::string& out, std::vector<std::string>& problems);
