// Whether a configuration file was saved as UTF-8 where the plug-in reads
// Shift_JIS. Short Japanese texts can be valid in both encodings, so the
// judgement weighs which reading gives the characters people write.
#pragma once

#include <cstddef>
#include <string>

#include "utf8_code.h"

const char UTF8_BOM[] = "\xEF\xBB\xBF";

// True when the whole text is valid UTF-8.
bool isValidUtf8(const std::string& bytes);

// True when `bytes` starts with a byte-order mark, or is valid UTF-8 holding
// Japanese characters and its Shift_JIS reading is invalid, or has no more
// common characters than the UTF-8 reading has Japanese ones or than it has
// rare ones itself.
bool looksLikeUtf8(const std::string& bytes);
