// Full-width characters typed where a pattern spells an address: "＠" for
// "@", "．" for ".", a full-width space after a mailbox. A Japanese input
// method types them easily; the engine matches such a character only as its
// own two Shift_JIS bytes, so the address the writer meant never matches
// there. Read from the pattern's tree, so that quoted text (\Q...\E) counts
// as written and comments do not count.
#pragma once

#include <string>
#include <vector>

#include "regex_node.h"

struct FullWidthInPattern {
    std::string character;  // its two Shift_JIS bytes
    char meant = ' ';       // the ASCII character it stands for (a blank for U+3000)
    std::string around;     // the literal text it stands in, as the pattern matches it
};

// The full-width characters of the tree's literal runs that stand in an
// address: "＠" wherever it is written, and any other full-width ASCII form
// or ideographic space next to an ASCII letter, digit or one of "@.-_" of
// the same run. Full-width text between Japanese characters (a display
// name) is no mistake and is left alone. One finding per character written.
std::vector<FullWidthInPattern> fullWidthInPattern(const RegexNode& root);
