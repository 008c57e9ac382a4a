// The look-alikes are the Shift_JIS full-width forms of the ASCII letters,
// digits, space, "=", "[", "]" and "#"; a line is judged on its half-width
// reading, so that only a line that would work in ASCII is called full-width.
#include "full_width.h"

#include <vector>

#include "encoding.h"
#include "recipient_fields.h"

namespace {

// The ASCII character that the double-byte character [lead, trail] looks
// like, or 0 for none.
char asciiLookAlike(unsigned char lead, unsigned char trail)
{
    if (lead == 0x81) {
        switch (trail) {
        case 0x40: return ' ';
        case 0x81: return '=';
        case 0x6D: return '[';
        case 0x6E: return ']';
        case 0x94: return '#';
        default: return 0;
        }
    }
    if (lead != 0x82) return 0;
    if (trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
    if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + (trail - 0x60));
    if (trail >= 0x81 && trail <= 0x9A) return static_cast<char>('a' + (trail - 0x81));
    return 0;
}

// One character of the line: its bytes and, for a look-alike, the ASCII it
// stands for.
struct Character {
    std::string bytes;
    char ascii = 0;  // the character itself for ASCII; 0 for other characters
    bool fullWidth = false;
};

std::vector<Character> characters(const std::string& line)
{
    std::vector<Character> result;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(line[i]);
        Character c;
        if (isCp932LeadByte(byte) && i + 1 < line.size() && isCp932TrailByte(static_cast<unsigned char>(line[i + 1]))) {
            c.bytes = line.substr(i, 2);
            c.ascii = asciiLookAlike(byte, static_cast<unsigned char>(line[i + 1]));
            c.fullWidth = c.ascii != 0;
            ++i;
        } else {
            c.bytes = line.substr(i, 1);
            c.ascii = byte < 0x80 ? static_cast<char>(byte) : 0;
        }
        result.push_back(c);
    }
    return result;
}

bool isBlank(const Character& c)
{
    return c.ascii == ' ' || c.ascii == '\t' || c.ascii == '\r';
}

std::string join(const std::vector<Character>& chars, std::size_t from, std::size_t to, bool asAscii)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) text += asAscii && chars[i].fullWidth ? std::string(1, chars[i].ascii) : chars[i].bytes;
    return text;
}

bool anyFullWidth(const std::vector<Character>& chars, std::size_t from, std::size_t to)
{
    for (std::size_t i = from; i < to; ++i) {
        if (chars[i].fullWidth) return true;
    }
    return false;
}

std::string upper(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

FullWidthMistake found(FullWidthMistake::Kind kind, std::string written, std::string meant = "")
{
    FullWidthMistake mistake;
    mistake.kind = kind;
    mistake.written = std::move(written);
    mistake.meant = std::move(meant);
    return mistake;
}

}  // namespace

FullWidthMistake fullWidthMistake(const std::string& line)
{
    const std::vector<Character> chars = characters(line);
    std::size_t first = 0;
    while (first < chars.size() && isBlank(chars[first])) ++first;
    std::size_t end = chars.size();
    while (end > first && isBlank(chars[end - 1])) --end;
    if (first == end) return FullWidthMistake();

    // A bracket or a blank beside one; blanks in the name belong to it.
    const bool fullWidthFrame = anyFullWidth(chars, 0, first + 1) || anyFullWidth(chars, end - 1, chars.size());
    if (chars[first].ascii == '[' && chars[end - 1].ascii == ']' && end - first > 2 && fullWidthFrame) {
        return found(FullWidthMistake::Kind::Header, line);
    }
    if (chars[first].ascii == '#' && chars[first].fullWidth) {
        return found(FullWidthMistake::Kind::Comment, chars[first].bytes);
    }
    std::size_t separator = first;
    while (separator < end && chars[separator].ascii != '=') ++separator;
    if (separator == end) return FullWidthMistake();
    std::size_t keyEnd = separator;
    while (keyEnd > first && isBlank(chars[keyEnd - 1])) --keyEnd;
    const std::string key = upper(join(chars, first, keyEnd, true));
    if (!isListKey(key)) return FullWidthMistake();
    if (!anyFullWidth(chars, first, separator + 1)) return FullWidthMistake();
    return found(FullWidthMistake::Kind::Rule, join(chars, first, separator + 1, false),
                 join(chars, first, keyEnd, true) + "=");
}
