// The UTF-8 judgement of a configuration file. Japanese written in UTF-8 is
// three bytes a character; read as Shift_JIS the same bytes give no
// character at all, or mostly half-width katakana and second-level kanji,
// while a file really written in Shift_JIS is mostly kana and first-level
// kanji. Two-byte UTF-8 (Latin letters) is what half-width katakana pairs
// make, so only Japanese characters speak for UTF-8.
#include "utf8_file.h"

#include "encoding.h"

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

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

std::size_t decodeUtf8(const std::string& bytes, std::size_t at, unsigned& codePoint)
{
    const unsigned char first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    std::size_t length;
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
        if (first == 0xE0) low = 0xA0;   // no overlong form
        if (first == 0xED) high = 0x9F;  // no surrogate
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
        if (first == 0xF0) low = 0x90;
        if (first == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (at + length > bytes.size()) return 0;
    const unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
        if (!isContinuation(next)) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

void appendUtf8(unsigned codePoint, std::string& out)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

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
