// Full-width look-alikes in the parts of a line that the plug-in reads as
// ASCII: keys, "=", the brackets of a section header and the "#" of a
// comment. A Japanese input method types them easily; the plug-in skips such
// a line as it skips any other it does not understand.
#pragma once

#include <string>

struct FullWidthMistake {
    enum class Kind { None, Rule, Header, Comment };
    Kind kind = Kind::None;
    // As written: the key and sign (Rule), the line (Header) or the full-width
    // "#" (Comment); Shift_JIS bytes.
    std::string written;
    std::string meant;  // Rule: the key and "=" in ASCII
};

// What is full-width in `line` (code page 932 bytes, a line the parse read as
// a rule line and skipped) where the ASCII form would make it a rule, a
// header or a comment; Kind::None when nothing is.
FullWidthMistake fullWidthMistake(const std::string& line);
