// Lines that look like a section header and are not one: the plug-in reads
// them as rule lines and skips them, so the section before them goes on.
#pragma once

#include <string>

struct HeaderMistake {
    std::string reason;  // empty when the line does not look like a header
    std::string fix;
};

// Why `line` (a line the parse read as a rule line) is not the header it
// looks like, and how to make it one.
HeaderMistake notQuiteHeader(const std::string& line);
