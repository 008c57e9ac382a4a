// The UTF-8 judgement of a configuration file. Japanese written in UTF-8 is
// three bytes a character; read as Shift_JIS the same bytes give no
// character at all, or mostly half-width katakana and second-level kanji,
// while a file really written in Shift_JIS is mostly kana and first-level
// kanji. Two-byte UTF-8 (Latin letters) is what half-width katakana pairs
// make, so only Japanese characters speak for UTF-8.
#include "utf8_file.h"

#include "encoding.h"

namespace {

// Characters a Japanese office writes, all of three bytes in UTF-8:
// punctuation and symbols, kana, kanji, full-width forms.
bool isJapaneseCodePoint(unsigned codePoint)
{
    return (codePoint >= 0x2010 && codePoint <= 0x2BFF) || (codePoint >= 0x3000 && codePoint <= 0x9FFF) ||
           (codePoint >= 0xF900 && codePoint <= 0xFAFF) || (codePoint >= 0xFF01 && codePoint <= 0xFFEF);
}

// Counts the UTF-8 reading's Japanese characters; false when the text is not
// UTF-8.
bool countUtf8Japanese(const std::string& bytes, std::size_t& japanese)
{
    japanese = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        unsigned codePoint = 0;
        const std::size_t length = decodeUtf8(bytes, i, codePoint);
        if (length == 0) return false;
        if (isJapaneseCodePoint(codePoint)) ++japanese;
        i += length;
    }
    return true;
}

// Counts the Shift_JIS reading's common characters (symbols, kana and
// first-level kanji: lead bytes 0x81-0x84 and 0x88-0x9F) and its rare ones
// (half-width katakana, the rest of the double-byte characters); false when
// the text has a byte that forms no Shift_JIS character.
bool countShiftJis(const std::string& bytes, std::size_t& common, std::size_t& rare)
{
    common = rare = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) continue;
        if (byte >= 0xA1 && byte <= 0xDF) {
            ++rare;
            continue;
        }
        if (!isCp932LeadByte(byte) || i + 1 >= bytes.size() ||
            !isCp932TrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            return false;
        }
        ++(byte <= 0x84 || (byte >= 0x88 && byte <= 0x9F) ? common : rare);
        ++i;
    }
    return true;
}

}  // namespace

bool isValidUtf8(const std::string& bytes)
{
    std::size_t japanese;
    return countUtf8Japanese(bytes, japanese);
}

bool looksLikeUtf8(const std::string& bytes)
{
    if (bytes.compare(0, 3, UTF8_BOM) == 0) return true;
    std::size_t japanese = 0, common = 0, rare = 0;
    if (!countUtf8Japanese(bytes, japanese) || japanese == 0) return false;
    if (!countShiftJis(bytes, common, rare)) return true;
    return japanese >= common || rare >= common;
}
