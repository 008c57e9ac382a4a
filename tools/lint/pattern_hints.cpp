// Pattern heuristics of the lint. The dot and class hints read the pattern's
// tree, which knows what is a step and what is a comment, quoted text or a
// set; the Shift_JIS scan reads the bytes, since it looks for exactly the
// characters that the engine, knowing nothing of double-byte characters,
// splits wrongly.
#include "pattern_hints.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "class_hints.h"
#include "pattern_label.h"

namespace {

// A step written as one ASCII letter or digit.
bool letterOrDigit(const RegexNode& step)
{
    return step.kind == RegexNode::Kind::Bytes && step.literal && step.written < 0x80 && std::isalnum(step.written);
}

// An unescaped "." between a letter or digit on either side, where a dot
// in a name was meant: where it stands and the name it stands in.
struct DotInName {
    std::size_t offset;
    std::string word;  // the letters and digits around it, the dot in place
    std::size_t at;    // where the dot is in `word`
};

void findDotsInNames(const RegexNode& node, std::vector<DotInName>& found)
{
    const std::vector<RegexNode>& steps = node.children;
    if (node.kind == RegexNode::Kind::Concat) {
        for (std::size_t i = 1; i + 1 < steps.size(); ++i) {
            if (!steps[i].dot || !letterOrDigit(steps[i - 1]) || !letterOrDigit(steps[i + 1])) continue;
            std::size_t left = i - 1;
            while (left > 0 && letterOrDigit(steps[left - 1])) --left;
            std::size_t right = i + 2;
            while (right < steps.size() && letterOrDigit(steps[right])) ++right;
            std::string word;
            for (std::size_t k = left; k < right; ++k) word += k == i ? '.' : static_cast<char>(steps[k].written);
            found.push_back(DotInName{steps[i].offset, word, i - left});
        }
    }
    for (const RegexNode& child : steps) findDotsInNames(child, found);
}

std::string dotHint(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding)
{
    std::vector<DotInName> found;
    findDotsInNames(pattern.tree().root, found);
    if (found.empty()) return "";
    const DotInName& first = *std::min_element(found.begin(), found.end(), [](const DotInName& a, const DotInName& b) {
        return a.offset < b.offset;
    });
    std::string widened = first.word;
    widened[first.at] = 'X';
    std::string message = patternLabel(pattern.source(), addressPattern, encoding) + ": the unescaped \".\" in \"" +
                          first.word + "\" matches any character, so it also allows \"" + widened +
                          "\"; write \"\\.\" for a dot";
    if (found.size() > 1) message += " (" + std::to_string(found.size() - 1) + " more such \".\" in this pattern)";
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
std::string emptyAlternativeHint(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding)
{
    const PatternTree& tree = pattern.tree();
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Alternate) return "";
    for (const RegexNode& alternative : tree.root.children) {
        if (alternative.kind == RegexNode::Kind::Concat && alternative.children.empty()) {
            return patternLabel(pattern.source(), addressPattern, encoding) +
                   " has an empty alternative (nothing before or after a \"|\"), which is found in every " +
                   patternRole(addressPattern).item + "; remove the stray \"|\"";
        }
    }
    return "";
}

}  // namespace

std::vector<std::string> patternHints(const AnalysedPattern& analysed, bool addressPattern, OutputEncoding encoding)
{
    const std::string& pattern = analysed.source();
    std::vector<std::string> hints;
    std::string empty = emptyAlternativeHint(analysed, addressPattern, encoding);
    if (!empty.empty()) hints.push_back(empty);
    if (pattern.find('\r') != std::string::npos) {
        // Left by a line that ends in CR CR LF: the first CR stays in the value.
        hints.push_back(patternLabel(pattern, addressPattern, encoding) +
                        " holds a carriage return (the line ends in CR CR LF?), so it only matches text that holds"
                        " one too; save the file with plain CR LF or LF line ends");
    }
    std::string dot = dotHint(analysed, addressPattern, encoding);
    if (!dot.empty()) hints.push_back(dot);
    for (std::string& hint : shiftJisHints(pattern, addressPattern, encoding)) hints.push_back(hint);
    for (const std::string& reason : classHints(analysed, encoding)) {
        hints.push_back(patternLabel(pattern, addressPattern, encoding) + ": " + reason);
    }
    return hints;
}
