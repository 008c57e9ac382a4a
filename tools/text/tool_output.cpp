// The output channels of quorvex-check.
#include "tool_output.h"

#include <cstdio>

#include "console_output.h"
#include "text_conversion.h"

namespace {

// This encoding is shared by write and utf8ForOutput and is changed only by setOutputEncoding. Any
// text formatted or written before that call is treated as UTF-8.
OutputEncoding outputEncoding = OutputEncoding::Utf8;

void write(std::FILE* stream, const std::string& bytes)
{
    // Raw code page 932 bytes are what --encoding cp932 promises, console or not.
    const bool written = outputEncoding == OutputEncoding::Utf8 ? writeConsoleText(stream, bytes)
                                                                : writeConsoleBytes(stream, bytes);
    // When the console writer reports that it did not write the text, the same bytes go to the
    // stream unchanged through fwrite.
    if (written) return;
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

// The word with every byte outside ASCII written as \xHH.
std::string escapedOutsideAscii(const std::string& word)
{
    // Hex digits are upper case, so byte 0xE3 shows as \xE3.
    static const char HEX[] = "0123456789ABCDEF";
    std::string shown;
    for (const char c : word) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            shown += c;
        } else {
            shown += "\\x";
            shown += HEX[byte >> 4];
            shown += HEX[byte & 0x0F];
        }
    }
    return shown;
}

}  // namespace

void setOutputEncoding(OutputEncoding encoding)
{
    outputEncoding = encoding;
}

std::string utf8ForOutput(const std::string& utf8)
{
    std::string cp932;
    if (outputEncoding == OutputEncoding::Utf8) return utf8;
    // If any one character has no code page 932 form, the whole text is escaped from its UTF-8
    // bytes, not just that character. ASCII stays readable either way.
    return utf8ToCp932(utf8, cp932) ? cp932 : escapedOutsideAscii(utf8);
}

std::string argumentForOutput(const std::string& word)
{
    std::string utf8;
    // If the word cannot be read in the system's encoding, its own bytes are escaped, because
    // there are no UTF-8 bytes to show.
    return argumentToUtf8(word, utf8) ? utf8ForOutput(utf8) : escapedOutsideAscii(word);
}

void writeOut(const std::string& bytes)
{
    write(stdout, bytes);
}

void complain(const std::string& message)
{
    std::string line = "quorvex-check: " + message;
    // Replacing CR and LF with blanks keeps each complaint on a single line of standard error.
    for (char& c : line) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    line += '\n';
    write(stderr, line);
}
