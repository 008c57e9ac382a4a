// The UTF-16 judgement and reading of a file. Notepad's "Unicode" is
// little-endian with a byte-order mark, "Unicode big endian" the other order;
// a file without the mark is taken only when most of it is ASCII, where a
// NUL stands beside every letter and no other encoding puts one.
#include "utf16_file.h"

#include "utf8_file.h"

const char UTF16_CONFIG_PROBLEM[] =
    "the file is saved as UTF-16 (\"Unicode\" in Notepad), but the plug-in reads Shift_JIS: to it every other byte"
    " is a NUL, so its lines are not the rules, headers and comments they look like; in Notepad choose \"Save as\""
    " with the encoding \"ANSI\" (Shift_JIS), or write a Shift_JIS copy with quorvex-check --config FILE"
    " --write-sjis NEW.conf";

namespace {

enum class ByteOrder { None, Little, Big };

const unsigned REPLACEMENT_CHARACTER = 0xFFFD;

unsigned unitAt(const std::string& bytes, std::size_t at, ByteOrder order)
{
    const unsigned first = static_cast<unsigned char>(bytes[at]);
    const unsigned second = static_cast<unsigned char>(bytes[at + 1]);
    return order == ByteOrder::Little ? first | (second << 8) : (first << 8) | second;
}

// How many code units of `bytes` are ASCII characters (not NUL) when read
// in `order`.
std::size_t asciiUnits(const std::string& bytes, ByteOrder order)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const unsigned unit = unitAt(bytes, at, order);
        count += unit > 0 && unit < 0x80;
    }
    return count;
}

// The order of the file's units, and where its text starts (after the mark).
ByteOrder byteOrder(const std::string& bytes, std::size_t& start)
{
    start = 2;
    if (bytes.compare(0, 2, "\xFF\xFE") == 0) return ByteOrder::Little;
    if (bytes.compare(0, 2, "\xFE\xFF") == 0) return ByteOrder::Big;
    start = 0;
    if (bytes.empty() || bytes.size() % 2 != 0) return ByteOrder::None;
    const std::size_t units = bytes.size() / 2;
    if (2 * asciiUnits(bytes, ByteOrder::Little) > units) return ByteOrder::Little;
    if (2 * asciiUnits(bytes, ByteOrder::Big) > units) return ByteOrder::Big;
    return ByteOrder::None;
}

bool isHighSurrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

bool looksLikeUtf16(const std::string& bytes)
{
    std::size_t start;
    return byteOrder(bytes, start) != ByteOrder::None;
}

std::string utf16ToUtf8(const std::string& bytes)
{
    std::size_t at;
    const ByteOrder order = byteOrder(bytes, at);
    std::string text;
    text.reserve(bytes.size());
    for (; at + 1 < bytes.size(); at += 2) {
        unsigned codePoint = unitAt(bytes, at, order);
        if (isHighSurrogate(codePoint) && at + 3 < bytes.size() && isLowSurrogate(unitAt(bytes, at + 2, order))) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (unitAt(bytes, at + 2, order) - 0xDC00);
            at += 2;
        } else if (isHighSurrogate(codePoint) || isLowSurrogate(codePoint)) {
            codePoint = REPLACEMENT_CHARACTER;
        }
        appendUtf8(codePoint, text);
    }
    if (at < bytes.size()) appendUtf8(REPLACEMENT_CHARACTER, text);  // half a unit at the end
    return text;
}
