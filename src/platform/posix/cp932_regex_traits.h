// Pattern traits of the native build that answer every question the regex
// engine asks about a byte (its meaning in a pattern, its classes, its case,
// its sort key) exactly as the Windows build's traits answer it in the
// Japanese locale (ANSI code page 932), so that the dry-run tool, the tests
// and the fuzzers judge patterns as the plug-in does.
//
// The answers are a table, cp932_traits_table.h, printed by the Windows
// build itself (tests/traits/dump_traits.cpp; scripts/regen-pattern-table.sh
// rebuilds it under Wine). What the table shows of the Windows traits:
// - Boost classifies and case-folds all 256 bytes with one call each of
//   GetStringTypeExA and LCMapStringA on the string 0x00..0xFF. Under code
//   page 932 that string holds double-byte characters (0x81 0x82, ...), and
//   Wine answers per character, not per byte: GetStringTypeExA gives one
//   entry per character, so from 0x81 on a byte gets the classes of a
//   character further along (byte 0xB1 those of half-width 0xC1), and
//   LCMapStringA writes each character back in its own bytes (a pair that
//   is no character as the default character 0x81 0x45, the pair 0xEE 0xEF
//   as 0xFA 0x40), so under (?i) byte 0x86 stands for 'E' and byte 0xEF for
//   '@'. The engine only ever asks about single bytes.
// - GetStringTypeExA answers fewer than 256 entries, and Boost leaves the
//   rest of its class table unset. The Windows build's traits put every byte
//   whose entry was left unwritten (0xE1..0xFF) in no class
//   (src/platform/win32/pattern_traits.h), and so does this table.
// - The 32-bit product and the x86_64 test build run the same Boost code on
//   the same locale functions, so they give the same answers. Windows
//   itself may answer per byte where Wine answers per character; the table
//   is Wine's, where the tests run.
#pragma once

#include <boost/regex.hpp>

#include <cstdint>
#include <string>
#include <string_view>

#include "cp932_traits_table.h"

class Cp932RegexTraits {
public:
    using char_type = char;
    using size_type = std::size_t;
    using string_type = std::string;
    using locale_type = int;  // one fixed locale, nothing to choose
    using char_class_type = std::uint32_t;
    struct boost_extensions_tag {};

    static size_type length(const char* text) { return std::char_traits<char>::length(text); }

    boost::regex_constants::syntax_type syntax_type(char c) const { return cp932_table::SYNTAX[byte(c)]; }
    boost::regex_constants::escape_syntax_type escape_syntax_type(char c) const
    {
        return cp932_table::ESCAPE_SYNTAX[byte(c)];
    }

    char translate(char c) const { return c; }
    char translate_nocase(char c) const { return tolower(c); }
    char translate(char c, bool icase) const { return icase ? tolower(c) : c; }
    char tolower(char c) const { return static_cast<char>(cp932_table::LOWER[byte(c)]); }
    char toupper(char c) const { return static_cast<char>(cp932_table::UPPER[byte(c)]); }

    // A class name's bit; unknown names are tried again in lower case, as
    // the Windows traits do. 0 for a name that is no class.
    char_class_type lookup_classname(const char* first, const char* last) const
    {
        char_class_type bit = findClass(first, last);
        if (bit == 0) {
            std::string lowered(first, last);
            for (char& c : lowered) c = tolower(c);
            bit = findClass(lowered.data(), lowered.data() + lowered.size());
        }
        return bit;
    }

    // The union of the classes in `mask`, as the engine combines them.
    bool isctype(char c, char_class_type mask) const { return (cp932_table::CLASSES[byte(c)] & mask) != 0; }

    // Collating element names ([[.space.]], [[.ae.]]) are the library's own,
    // the same in every locale.
    string_type lookup_collatename(const char* first, const char* last) const
    {
        const std::string name = boost::BOOST_REGEX_DETAIL_NS::lookup_default_collate_name(std::string(first, last));
        if (!name.empty()) return name;
        if (last - first == 1) return string_type(1, *first);
        return string_type();
    }

    // The engine asks for a primary key of one byte or of a two-byte
    // collating element; any other text has none.
    string_type transform_primary(const char* first, const char* last) const
    {
        if (last - first == 1) return string_type(cp932_table::PRIMARY_KEYS[byte(*first)]);
        for (const cp932_table::DigraphKey& digraph : cp932_table::DIGRAPH_KEYS) {
            if (last - first == 2 && first[0] == digraph.element[0] && first[1] == digraph.element[1]) {
                return string_type(digraph.key);
            }
        }
        return string_type();
    }

    // Full sort keys order ranges only under the collate syntax flag, which
    // Perl syntax never sets: every pattern here orders ranges by byte value.
    string_type transform(const char* first, const char* last) const { return string_type(first, last); }

    // Numbers ({2,3}, \x41, \1) are read as the Windows traits read them:
    // plain digits, no sign or blanks.
    std::intmax_t toi(const char*& first, const char* last, int radix) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::global_toi(first, last, radix, *this);
    }
    int value(char c, int radix) const
    {
        const int digit = boost::BOOST_REGEX_DETAIL_NS::global_value(c);
        return digit < radix ? digit : -1;
    }

    locale_type imbue(locale_type) { return 0; }
    locale_type getloc() const { return 0; }

    std::string error_string(boost::regex_constants::error_type code) const
    {
        return boost::BOOST_REGEX_DETAIL_NS::get_default_error_string(code);
    }

private:
    static unsigned char byte(char c) { return static_cast<unsigned char>(c); }

    static char_class_type findClass(const char* first, const char* last)
    {
        const std::string_view name(first, static_cast<std::size_t>(last - first));
        for (const cp932_table::ClassName& entry : cp932_table::CLASS_NAMES) {
            if (name == entry.name) return entry.bit;
        }
        return 0;
    }
};
