// Pattern heuristics of the lint. The scans read the pattern byte by byte, as
// the regex engine does (it knows nothing of double-byte characters), except
// the Shift_JIS scan, which looks for exactly the characters that the engine
// splits wrongly.
#include "pattern_hints.h"

#include <cctype>
#include <optional>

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

PatternHint hint(PatternHint::Form form, const std::string& pattern, bool addressPattern)
{
    PatternHint found;
    found.form = form;
    found.subject = PatternSubject{pattern, addressPattern};
    return found;
}

std::optional<PatternHint> dotHint(const std::string& pattern, bool addressPattern)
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
    if (first == std::string::npos) return std::nullopt;

    std::size_t left = first;
    while (left > 0 && isAsciiAlnum(pattern[left - 1])) --left;
    std::size_t right = first + 1;
    while (right < pattern.size() && isAsciiAlnum(pattern[right])) ++right;
    PatternHint found = hint(PatternHint::Form::Dot, pattern, addressPattern);
    found.word = pattern.substr(left, right - left);
    found.widened = found.word;
    found.widened[first - left] = 'X';
    found.moreDots = count - 1;
    return found;
}

// What the engine makes of the byte `trail` on its own, if it is a special.
std::optional<PatternHint::Special> specialRole(unsigned char trail)
{
    using Special = PatternHint::Special;
    switch (trail) {
    case 0x5B: return Special::OpensSet;
    case 0x5C: return Special::Escapes;
    case 0x5D: return Special::ClosesSet;
    case 0x5E: return Special::AnchorOrNegation;
    case 0x7B: return Special::OpensCount;
    case 0x7C: return Special::Separates;
    case 0x7D: return Special::ClosesCount;
    default: return std::nullopt;
    }
}

}  // namespace

std::vector<PatternHint> shiftJisHints(const std::string& pattern, bool addressPattern)
{
    std::vector<PatternHint> hints;
    for (std::size_t i = 0; i + 1 < pattern.size(); ++i) {
        const unsigned char lead = static_cast<unsigned char>(pattern[i]);
        if (!isCp932LeadByte(lead)) continue;
        const unsigned char trail = static_cast<unsigned char>(pattern[i + 1]);
        // A backslash character followed by a second backslash is the old
        // workaround (the pair reads as one literal backslash): leave it.
        const bool escapedBackslash = trail == 0x5C && i + 2 < pattern.size() && pattern[i + 2] == '\\';
        const std::optional<PatternHint::Special> special = specialRole(trail);
        if (special && !escapedBackslash) {
            PatternHint found = hint(PatternHint::Form::ShiftJis, pattern, addressPattern);
            found.character = pattern.substr(i, 2);
            found.special = *special;
            hints.push_back(found);
        }
        if (isCp932TrailByte(trail)) ++i;  // skip the second byte of the pair
    }
    return hints;
}

namespace {

// A stray "|" at either end or doubled: that alternative matches the empty
// text, so the pattern is found in everything. The finding on where its mail
// can go shows what gets through; this one names the cause.
bool hasEmptyAlternative(const std::string& pattern)
{
    const PatternTree tree = parsePatternTree(pattern);
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Alternate) return false;
    for (const RegexNode& alternative : tree.root.children) {
        if (alternative.kind == RegexNode::Kind::Concat && alternative.children.empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<PatternHint> patternHints(const std::string& pattern, bool addressPattern)
{
    std::vector<PatternHint> hints;
    if (hasEmptyAlternative(pattern)) hints.push_back(hint(PatternHint::Form::EmptyAlternative, pattern, addressPattern));
    if (pattern.find('\r') != std::string::npos) {
        // Left by a line that ends in CR CR LF: the first CR stays in the value.
        hints.push_back(hint(PatternHint::Form::CarriageReturn, pattern, addressPattern));
    }
    if (std::optional<PatternHint> dot = dotHint(pattern, addressPattern)) hints.push_back(*dot);
    for (PatternHint& found : shiftJisHints(pattern, addressPattern)) hints.push_back(found);
    for (ClassHint& use : classHints(pattern)) {
        PatternHint found = hint(PatternHint::Form::Class, pattern, addressPattern);
        found.classHint = std::move(use);
        hints.push_back(found);
    }
    return hints;
}
