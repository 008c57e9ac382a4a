// Why a pattern that finds the bare address of an entry or sender text with
// a display name does not find the whole text: most often it was written for
// the bare address alone, but a pattern written with the display name misses
// it too when its Japanese text is not what the plug-in reads, in a file
// saved as UTF-8 or through a Shift_JIS character whose second byte the
// engine reads on its own. Such a cause is named only where the pattern,
// mended for it, finds the text.
#pragma once

#include <string>

#include "encoding.h"

struct DisplayNameMiss {
    enum class Cause {
        DisplayName,        // the pattern is not written for the display name
        Utf8File,           // its text is UTF-8: converted to Shift_JIS, it finds the text
        ShiftJisCharacter,  // with its special characters written as \xHH, it finds the text
    };
    Cause cause = Cause::DisplayName;
    std::string character;  // ShiftJisCharacter: the first such character, its two bytes
};

// `source` is the pattern as the plug-in reads it (code page 932 bytes),
// `text` the entry or sender text it does not find.
DisplayNameMiss displayNameMiss(const std::string& source, const std::string& text);

// The end of a line that says the pattern would allow (or select) the bare
// address: ", but ..." with the cause and its mending. `item` is what the
// text is ("entry", "sender text"); `rewrite` the advice where the display
// name is the cause.
std::string displayNameMissWords(const DisplayNameMiss& miss, const std::string& item, const std::string& rewrite,
                                 OutputEncoding encoding);
