// Full-width look-alikes in the parts of a line that the plug-in reads as
// ASCII: keys, "=", the brackets of a section header and the "#" of a
// comment. A Japanese input method types them easily; the plug-in skips such
// a line as it skips any other it does not understand.
#pragma once

#include <string>

#include "encoding.h"

struct FullWidthMistake {
    enum class Kind { None, Rule, Header, Comment };
    Kind kind = Kind::None;
    std::string text;  // what is wrong and the fix, in the output encoding
};

// What is full-width in `line` (code page 932 bytes, a line the parse read as
// a rule line and skipped) where the ASCII form would make it a rule, a
// header or a comment; Kind::None when nothing is.
FullWidthMistake fullWidthMistake(const std::string& line, OutputEncoding encoding);
