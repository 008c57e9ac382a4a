// Pattern traits of the Windows build: character classes and case follow the
// user's default Windows locale. The library leaves these traits out for GCC
// on Windows, so their header is included by hand.
#pragma once

#include <boost/regex.hpp>
#include <boost/regex/v5/w32_regex_traits.hpp>

#include <bitset>

// Which entries of the library's class table Windows fills. The library
// reads the classes of all 256 bytes with one GetStringTypeExA call and keeps
// them in a table it never clears. Under a double-byte code page such as 932
// the call may answer per character rather than per byte (Wine does), so it
// writes fewer than 256 entries, and the rest read whatever the heap held:
// \w or \s could then match a byte such as 0xE5 in one process and not in
// the next. Computed once, for the user's default locale, as the library's.
const std::bitset<256>& classEntriesWritten();

// The Windows traits with one change: a byte whose class entry Windows left
// unwritten belongs to no class, as it does where the table's memory happens
// to be zero. Every other answer is the library's. (The bytes with classes of
// their own besides the table, the underscore and line separators, are ASCII
// and always written.)
class PatternTraits : public boost::w32_regex_traits<char> {
public:
    bool isctype(char c, char_class_type classes) const
    {
        return classEntriesWritten()[static_cast<unsigned char>(c)] &&
               boost::w32_regex_traits<char>::isctype(c, classes);
    }
};
