// The platform-independent half of the output encoding: splitting Shift_JIS
// text into characters, single-byte characters, and message quoting.
#include "encoding.h"

#include "utf8_code.h"

namespace {

const char REPLACEMENT_CHARACTER[] = "\xEF\xBF\xBD";

}  // namespace

std::string cp932ToUtf8(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3 / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            out += static_cast<char>(byte);  // ASCII; 0x5C stays a backslash
        } else if (byte >= 0xA1 && byte <= 0xDF) {
            appendUtf8(0xFF61 + (byte - 0xA1), out);  // half-width katakana
        } else if (isCp932LeadByte(byte) && i + 1 < bytes.size() &&
                   isCp932TrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
            if (!convertCp932Pair(byte, static_cast<unsigned char>(bytes[i + 1]), out)) {
                out += REPLACEMENT_CHARACTER;
            }
            ++i;
        } else {
            // 0x80, 0xA0, 0xFD-0xFF, or a lead byte without a trail byte: the
            // platforms disagree on these, so both print the same mark.
            out += REPLACEMENT_CHARACTER;
        }
    }
    return out;
}

std::string encodeForOutput(const std::string& bytes, OutputEncoding encoding)
{
    return encoding == OutputEncoding::Cp932 ? bytes : cp932ToUtf8(bytes);
}

namespace {

// The bytes with every byte that forms no Shift_JIS character written as
// \xHH (and, when `controls`, every control byte as \r, \n, \t or \xHH),
// still in code page 932.
std::string markedBytes(const std::string& bytes, bool controls)
{
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    const auto hex = [&shown](unsigned char byte) {
        shown += "\\x";
        shown += HEX[byte >> 4];
        shown += HEX[byte & 0x0F];
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        std::string character;
        if (isCp932LeadByte(byte) && i + 1 < bytes.size() &&
            isCp932TrailByte(static_cast<unsigned char>(bytes[i + 1])) &&
            convertCp932Pair(byte, static_cast<unsigned char>(bytes[i + 1]), character)) {
            // Keep a double-byte character whole, whatever its second byte.
            shown += bytes[i];
            shown += bytes[++i];
        } else if (byte == 0x80 || byte == 0xA0 || byte >= 0xFD || isCp932LeadByte(byte)) {
            // A byte that forms no character (a lead byte whose pair the code
            // page does not define included) is shown by its value, and the
            // byte after it stands on its own: "bob\xEFexample.com". Left raw,
            // a lead byte would pair with the backslash of a following escape.
            hex(byte);
        } else if (!controls) {
            shown += static_cast<char>(byte);
        } else if (byte == '\r') {
            shown += "\\r";
        } else if (byte == '\n') {
            shown += "\\n";
        } else if (byte == '\t') {
            shown += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            hex(byte);
        } else {
            shown += static_cast<char>(byte);
        }
    }
    return shown;
}

}  // namespace

std::string quoteForMessage(const std::string& bytes, OutputEncoding encoding)
{
    return encodeForOutput(markedBytes(bytes, true), encoding);
}

std::string cp932ToUtf8Marked(const std::string& bytes)
{
    return cp932ToUtf8(markedBytes(bytes, false));
}
