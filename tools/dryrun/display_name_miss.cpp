// Each cause is tried by mending the pattern for it and searching the text
// again with the engine; the display name is blamed when no mending helps.
#include "display_name_miss.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>

#include "pattern.h"
#include "sjis_specials.h"
#include "utf8_file.h"

namespace {

// True only when `mended` compiles and its search finds `text`; a std::exception from compiling or
// searching counts as not found, so a mending that breaks the pattern never names a cause.
bool mendedFinds(const std::string& mended, const std::string& text)
{
    try {
        const std::unique_ptr<const Pattern> pattern = compilePattern(mended);
        return searchPattern(*pattern, text).found();
    } catch (const std::exception&) {
        return false;  // does not compile
    }
}

bool savedAsUtf8(const std::string& source, const std::string& text)
{
    std::string converted;
    // A pattern of ASCII bytes alone is the same in UTF-8 and Shift_JIS, so converting it could
    // not change a search that already missed.
    const bool nonAscii = std::any_of(source.begin(), source.end(), [](char c) { return (c & 0x80) != 0; });
    // The checks short-circuit in order, so the engine searches again only for valid UTF-8 that
    // converted to code page 932.
    return nonAscii && isValidUtf8(source) && utf8ToCp932(source, converted) && mendedFinds(converted, text);
}

std::string byteEscapes(const std::string& bytes)
{
    std::string escapes;
    for (const char c : bytes) {
        char code[8];
        // Each byte becomes four characters, e.g. byte 0x81 gives "\x81"; the buffer of 8 holds
        // them and the terminator.
        std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(c));
        escapes += code;
    }
    return escapes;
}

// `source` with each Shift_JIS character that the lint's hint names written
// as byte escapes, and the first of them.
std::string escapedSpecials(const std::string& source, std::string& first)
{
    // The set drops repeated characters and is looked up by the two-byte string cut from `source`
    // below.
    std::set<std::string> specials;
    for (const ShiftJisSpecial& special : shiftJisSpecials(source)) specials.insert(special.character);
    // When the hint names nothing, `source` comes back unchanged, which displayNameMiss reads as
    // no mending.
    if (specials.empty()) return source;
    std::string mended;
    for (std::size_t i = 0; i < source.size(); ++i) {
        // A lead byte counts as the start of a pair only when another byte follows it.
        const bool pair = isCp932LeadByte(static_cast<unsigned char>(source[i])) && i + 1 < source.size();
        const std::string character = source.substr(i, pair ? 2 : 1);
        if (pair && specials.count(character)) {
            // Only the first escaped character in source order is kept, since the caller passes
            // `first` empty.
            if (first.empty()) first = character;
            mended += byteEscapes(character);
        } else {
            mended += character;
        }
        if (pair && isCp932TrailByte(static_cast<unsigned char>(source[i + 1]))) ++i;
    }
    return mended;
}

}  // namespace

DisplayNameMiss displayNameMiss(const std::string& source, const std::string& text)
{
    DisplayNameMiss miss;
    // UTF-8 is tried first; when it holds, the Shift_JIS test is not run.
    if (savedAsUtf8(source, text)) {
        miss.cause = DisplayNameMiss::Cause::Utf8File;
        return miss;
    }
    std::string character;
    const std::string mended = escapedSpecials(source, character);
    // An unchanged `mended` means no named character stood as a pair, so there is nothing new to
    // search.
    if (mended != source && mendedFinds(mended, text)) {
        miss.cause = DisplayNameMiss::Cause::ShiftJisCharacter;
        miss.character = character;
    }
    return miss;
}

std::string displayNameMissWords(const DisplayNameMiss& miss, const std::string& item, const std::string& rewrite,
                                 OutputEncoding encoding)
{
    const std::string notWhole = ", but not the " + item + " with its display name: ";
    switch (miss.cause) {
    case DisplayNameMiss::Cause::Utf8File:
        return notWhole + "the configuration file is saved as UTF-8, so to the plug-in the pattern's Japanese text"
                          " is other characters; save it in Shift_JIS (\"ANSI\" in Notepad), or write a Shift_JIS"
                          " copy with quorvex-check --config FILE --write-sjis NEW.conf";
    case DisplayNameMiss::Cause::ShiftJisCharacter: {
        // Index 1 is the second byte, present because ShiftJisCharacter is set only from two-byte
        // characters.
        const char trail = miss.character[1];
        return notWhole + "the Shift_JIS character \"" + encodeForOutput(miss.character, encoding) +
               "\" in the pattern ends in the byte \"" + std::string(1, trail) +
               "\", which the pattern engine reads on its own; write the character as " + byteEscapes(miss.character);
    }
    case DisplayNameMiss::Cause::DisplayName:
        break;
    }
    // The DisplayName cause leaves the switch and gets the caller's `rewrite` advice.
    return ", but the " + item + " carries a display name; " + rewrite;
}
