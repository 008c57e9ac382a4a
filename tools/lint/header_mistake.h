// Lines that look like a section header and are not one: the plug-in reads
// them as rule lines and skips them, so the section before them goes on.
#pragma once

#include <string>

// Each way of missing a header's "[" in the first column, "]" in the last
// and a name between, which the words name with its fix.
enum class HeaderMistake {
    None,           // the line does not look like a header
    NoName,         // "[]"
    BlanksBefore,   // blanks before "["
    CrAfter,        // a carriage return after "]" (CR CR LF, or a lone CR)
    BlankAfter,     // a blank after "]"
    NoClosing,      // no "]" at the end
};

// Why `line` (a line the parse read as a rule line) is not the header it
// looks like.
HeaderMistake notQuiteHeader(const std::string& line);
