// Pattern heuristics of the lint. The scans read the pattern byte by byte, as
// the regex engine does (it knows nothing of double-byte characters), except
// the Shift_JIS scan, which looks for exactly the characters that the engine
// splits wrongly.
#include "pattern_hints.h"

#include <cctype>
#include <cstdio>

#include "class_hints.h"
#include "pattern_label.h"
#include "pattern_syntax.h"
#include "regex_tree.h"

namespace {

bool isAsciiAlnum(char c)
{
    const unsigned char byte = static_cast<unsigned char>(c);
    return byte < 0x80 && std::isalnum(byte);
}

// Walks the pattern as the engine reads it and calls `visit(index)` for every
// byte that stands outside a bracket expression and is not escaped.
template <typename Visit>
void scanOperators(const std::string& pattern, Visit visit)
{
    std::size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '\\') {
            i += 2;
        } else if (pattern[i] == '[') {
            i = bracketEnd(pattern, i);
        } else {
            visit(i);
            ++i;
        }
    }
}

std::string dotHint(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    std::size_t first = std::string::npos;
    unsigned count = 0;
    scanOperators(
        pattern,
        [&](std::size_t i) {
            if (pattern[i] != '.' || i == 0 || i + 1 >= pattern.size()) return;
            if (!isAsciiAlnum(pattern[i - 1]) || !isAsciiAlnum(pattern[i + 1])) return;
            if (first == std::string::npos) first = i;
            ++count;
        });
    if (first == std::string::npos) return "";

    std::size_t left = first;
    while (left > 0 && isAsciiAlnum(pattern[left - 1])) --left;
    std::size_t right = first + 1;
    while (right < pattern.size() && isAsciiAlnum(pattern[right])) ++right;
    const std::string word = pattern.substr(left, right - left);
    std::string widened = word;
    widened[first - left] = 'X';
    std::string message = patternLabel(pattern, addressPattern, encoding) + ": the unescaped \".\" in \"" + word +
                          "\" matches any character, so it also allows \"" + widened + "\"; write \"\\.\" for a dot";
    if (count > 1) message += " (" + std::to_string(count - 1) + " more such \".\" in this pattern)";
    return message;
}

const char* specialMeaning(unsigned char trail)
{
    switch (trail) {
    case 0x5B: return "opens a character set";
    case 0x5C: return "escapes the character after it";
    case 0x5D: return "closes a character set";
    case 0x5E: return "is an anchor or negates a set";
    case 0x7B: return "opens a repeat count";
    case 0x7C: return "separates alternatives";
    case 0x7D: return "closes a repeat count";
    default: return nullptr;
    }
}

}  // namespace

std::vector<std::string> shiftJisHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    std::vector<std::string> hints;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(pattern[i]);
        if (!isCp932LeadByte(lead)) continue;
        const unsigned char trail = static_cast<unsigned char>(pattern[i + 1]);
        const char* meaning = specialMeaning(trail);
        // A backslash character followed by a second backslash is the old
        // workaround (the pair reads as one literal backslash): leave it.
        const bool escapedBackslash = trail == 0x5C && i + 2 < pattern.size() && pattern[i + 2] == '\\';
        if (meaning && !escapedBackslash) {
            char code[16];
            std::snprintf(code, sizeof code, "\\x%02X\\x%02X", lead, trail);
            hints.push_back(patternLabel(pattern, addressPattern, encoding) + ": the Shift_JIS character \"" +
                            encodeForOutput(pattern.substr(i, 2), encoding) + "\" ends in the byte \"" +
                            std::string(1, static_cast<char>(trail)) + "\", which the pattern engine reads on its own (it " +
                            meaning + "), so the pattern means something else or does not compile; write the character as " +
                            code);
        }
        if (isCp932TrailByte(trail)) ++i;  // skip the second byte of the pair
    }
    return hints;
}

namespace {

// A stray "|" at either end or doubled: that alternative matches the empty
// text, so the pattern is found in everything. The finding on where its mail
// can go shows what gets through; this one names the cause.
std::string emptyAlternativeHint(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    const PatternTree tree = parsePatternTree(pattern);
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Alternate) return "";
    for (const RegexNode& alternative : tree.root.children) {
        if (alternative.kind == RegexNode::Kind::Concat && alternative.children.empty()) {
            return patternLabel(pattern, addressPattern, encoding) +
                   " has an empty alternative (nothing before or after a \"|\"), which is found in every " +
                   patternRole(addressPattern).item + "; remove the stray \"|\"";
        }
    }
    return "";
}

}  // namespace

std::vector<std::string> patternHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding)
{
    std::vector<std::string> hints;
    std::string empty = emptyAlternativeHint(pattern, addressPattern, encoding);
    if (!empty.empty()) hints.push_back(empty);
    if (pattern.find('\r') != std::string::npos) {
        // Left by a line that ends in CR CR LF: the first CR stays in the value.
        hints.push_back(patternLabel(pattern, addressPattern, encoding) +
                        " holds a carriage return (the line ends in CR CR LF?), so it only matches text that holds"
                        " one too; save the file with plain CR LF or LF line ends");
    }
    std::string dot = dotHint(pattern, addressPattern, encoding);
    if (!dot.empty()) hints.push_back(dot);
    for (std::string& hint : shiftJisHints(pattern, addressPattern, encoding)) hints.push_back(hint);
    for (const std::string& reason : classHints(pattern, encoding)) {
        hints.push_back(patternLabel(pattern, addressPattern, encoding) + ": " + reason);
    }
    return hints;
}
