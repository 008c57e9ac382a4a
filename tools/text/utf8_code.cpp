// A continuation byte is 10xxxxxx; the first byte's range and the second
// byte's bounds rule out overlong forms, surrogates and code points past
// U+10FFFF.
#include "utf8_code.h"

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

// `at` must be below bytes.size(), because the first byte is read without a bound check.
std::size_t decodeUtf8(const std::string& bytes, std::size_t at, unsigned& codePoint)
{
    const unsigned char first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) {
        codePoint = first;
        return 1;
    }
    std::size_t length;
    // These bounds apply to the second byte only; each later byte is checked just for the 10xxxxxx
    // form.
    unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        codePoint = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        codePoint = first & 0x0F;
        // After E0, a second byte below A0 would encode a code point below U+0800. For example, E0
        // 80 80 would be an overlong U+0000.
        if (first == 0xE0) low = 0xA0;   // no overlong form
        // After ED, a second byte from A0 to BF would give U+D800 to U+DFFF.
        if (first == 0xED) high = 0x9F;  // no surrogate
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        codePoint = first & 0x07;
        // After F0, a second byte below 0x90 would give a code point below U+10000.
        if (first == 0xF0) low = 0x90;
        // After F4, a second byte of 0x90 or more would give U+110000 or beyond.
        if (first == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        // This rejects continuation bytes 80 to BF standing alone, the overlong leads C0 and C1,
        // and F5 to FF.
        return 0;
    }
    // A sequence cut off by the end of the text forms no character.
    if (at + length > bytes.size()) return 0;
    const unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high) return 0;
    // For example, E3 81 82 starts with codePoint 3, then becomes (3 << 6) | 1 = 0xC1, then (0xC1
    // << 6) | 2 = 0x3042.
    for (std::size_t k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
        if (!isContinuation(next)) return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return length;
}

// The length is chosen from the code point's size alone. Nothing here rejects a surrogate or a
// value past U+10FFFF, so the caller must keep to the range.
void appendUtf8(unsigned codePoint, std::string& out)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // For example, U+3042 gives 0xE0 | 3 = E3, then 0x80 | 0x01 = 81, then 0x80 | 0x02 = 82.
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
