// A text's UTF-16 bytes, in either order, with or without the byte-order
// mark, as Notepad saves "Unicode" and "Unicode big endian": the input of the
// tests of the tool's UTF-16 readers.
#pragma once

#include <string>

enum class Utf16Form { LittleWithMark, BigWithMark, LittleWithoutMark, BigWithoutMark };

inline std::string utf16Bytes(const std::u16string& text, Utf16Form form)
{
    const bool big = form == Utf16Form::BigWithMark || form == Utf16Form::BigWithoutMark;
    std::string bytes = form == Utf16Form::LittleWithMark ? "\xFF\xFE" : form == Utf16Form::BigWithMark ? "\xFE\xFF" : "";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}
