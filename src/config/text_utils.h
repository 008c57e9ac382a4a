// Small byte-string helpers of the configuration parse.
#pragma once

#include <string>
#include <string_view>

// Splits `line` at the first `separator` into a key and a value, each
// without the blanks around it (space and horizontal tab, nothing else),
// both pointing into `line`. Returns true when both are non-empty. Key and
// value are always replaced: both empty when there is no separator or it is
// the last byte.
bool splitKeyValue(std::string_view line, char separator, std::string_view& key, std::string_view& value);

// Turns ASCII a-z into A-Z, in place; every other byte stays as it is.
void toUpperAscii(std::string& text);
