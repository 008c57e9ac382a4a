// A literal run is what a Concat holds as consecutive one-byte literals; the
// two bytes of a Shift_JIS character written in a pattern stand in one run
// as two such steps.
#include "full_width_pattern.h"

#include <cctype>

#include "encoding.h"

namespace {

// The ASCII character a code page 932 full-width form stands for, or 0.
// U+3000 is 81 40; U+FF01..U+FF5E are scattered over rows 81 and 82, and
// only those an address or a pattern around it may hold are listed.
char asciiMeant(unsigned char lead, unsigned char trail)
{
    if (lead == 0x82) {
        if (trail >= 0x4f && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4f));
        if (trail >= 0x60 && trail <= 0x79) return static_cast<char>('A' + (trail - 0x60));
        if (trail >= 0x81 && trail <= 0x9a) return static_cast<char>('a' + (trail - 0x81));
        return 0;
    }
    if (lead != 0x81) return 0;
    switch (trail) {
    case 0x40: return ' ';
    case 0x97: return '@';
    case 0x44: return '.';
    case 0x7c: return '-';
    case 0x51: return '_';
    case 0x7b: return '+';
    case 0x43: return ',';
    case 0x47: return ';';
    case 0x83: return '<';
    case 0x84: return '>';
    default: return 0;
    }
}

bool addressByte(unsigned char b)
{
    return b < 0x80 && (std::isalnum(b) || b == '@' || b == '.' || b == '-' || b == '_');
}

// One finding says a character for its whole run ("．" twice in one domain).
bool said(const std::vector<FullWidthInPattern>& found, const std::string& character, const std::string& run)
{
    for (const FullWidthInPattern& f : found) {
        if (f.character == character && f.around == run) return true;
    }
    return false;
}

void scanRun(const std::string& run, std::vector<FullWidthInPattern>& found)
{
    bool afterAddressByte = false;  // the character before is one of an address
    for (std::size_t i = 0; i < run.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(run[i]);
        if (!isCp932LeadByte(byte) || i + 1 == run.size()) {
            afterAddressByte = addressByte(byte);  // ASCII, or a one-byte half-width kana
            continue;
        }
        const char meant = asciiMeant(byte, static_cast<unsigned char>(run[i + 1]));
        // The byte after the pair starts the next character.
        const bool beforeAddressByte = i + 2 < run.size() && addressByte(static_cast<unsigned char>(run[i + 2]));
        const std::string character = run.substr(i, 2);
        if (meant != 0 && (meant == '@' || afterAddressByte || beforeAddressByte) && !said(found, character, run)) {
            found.push_back(FullWidthInPattern{character, meant, run});
        }
        afterAddressByte = false;
        ++i;  // the trail byte is no character of its own
    }
}

void walk(const RegexNode& node, std::vector<FullWidthInPattern>& found)
{
    if (node.kind == RegexNode::Kind::Concat) {
        std::string run;
        for (const RegexNode& child : node.children) {
            if (child.kind == RegexNode::Kind::Bytes && child.literal) {
                run += static_cast<char>(child.written);
                continue;
            }
            scanRun(run, found);
            run.clear();
            walk(child, found);
        }
        scanRun(run, found);
        return;
    }
    for (const RegexNode& child : node.children) walk(child, found);
}

}  // namespace

std::vector<FullWidthInPattern> fullWidthInPattern(const RegexNode& root)
{
    std::vector<FullWidthInPattern> found;
    walk(root, found);
    return found;
}
