// Escapes as RFC 8259 asks: the quote, the backslash and the bytes below
// 0x20; DEL and the characters past ASCII go as they are.
#include "json_text.h"

#include "utf8_file.h"

// Bytes below 0x80 go through the escape switch one at a time, while a byte from 0x80 up starts a
// UTF-8 character that is copied whole, so the output keeps every character as its own bytes.
std::string jsonString(const std::string& utf8)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80) {
            unsigned codePoint = 0;
            const std::size_t length = decodeUtf8(utf8, i, codePoint);
            out += length ? utf8.substr(i, length) : std::string("\\ufffd");
            i += length ? length : 1;
            continue;
        }
        switch (byte) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (byte < 0x20) {
                out += "\\u00";
                out += HEX[byte >> 4];
                out += HEX[byte & 0x0F];
            } else {
                out += static_cast<char>(byte);
            }
        }
        ++i;
    }
    return out + "\"";
}
