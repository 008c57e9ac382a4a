// Small byte-string helpers of the configuration parse.
#pragma once

#include <string>

// The bytes that trimBlanks removes: space and horizontal tab, nothing else.
constexpr const char* TRIM_CHARACTERS = " \t";

// Splits `line` at the first `separator` into a trimmed key and value.
// Returns true when both are non-empty. Key and value are always replaced.
bool splitKeyValue(const std::string& line, const std::string& separator, std::string& key, std::string& value);

// Removes spaces and tabs at both ends, in place.
void trimBlanks(std::string& text);

// Turns ASCII a-z into A-Z, in place; every other byte stays as it is.
void toUpperAscii(std::string& text);
