// Pattern heuristics of the lint. The dot and class hints read the pattern's
// tree, which knows what is a step and what is a comment, quoted text or a
// set; the Shift_JIS scan reads the bytes, since it looks for exactly the
// characters that the engine, knowing nothing of double-byte characters,
// splits wrongly.
#include "pattern_hints.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "regex_node.h"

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

PatternHint hint(PatternHint::Form form, const std::string& pattern, bool addressPattern)
{
    PatternHint found;
    found.form = form;
    found.subject = PatternSubject{pattern, addressPattern};
    return found;
}

std::optional<PatternHint> dotHint(const AnalysedPattern& pattern, bool addressPattern)
{
    std::vector<DotInName> found;
    findDotsInNames(pattern.tree().root, found);
    if (found.empty()) return std::nullopt;
    const DotInName& first = *std::min_element(found.begin(), found.end(), [](const DotInName& a, const DotInName& b) {
        return a.offset < b.offset;
    });
    PatternHint dot = hint(PatternHint::Form::Dot, pattern.source(), addressPattern);
    dot.word = first.word;
    dot.widened = first.word;
    dot.widened[first.at] = 'X';
    dot.moreDots = static_cast<unsigned>(found.size() - 1);
    return dot;
}

}  // namespace

std::vector<PatternHint> shiftJisHints(const std::string& pattern, bool addressPattern)
{
    std::vector<PatternHint> hints;
    for (const ShiftJisSpecial& special : shiftJisSpecials(pattern)) {
        PatternHint found = hint(PatternHint::Form::ShiftJis, pattern, addressPattern);
        found.character = special.character;
        found.special = special.role;
        hints.push_back(found);
    }
    return hints;
}

namespace {

// A stray "|" at either end or doubled: that alternative matches the empty
// text, so the pattern is found in everything. The finding on where its mail
// can go shows what gets through; this one names the cause.
bool hasEmptyAlternative(const AnalysedPattern& pattern)
{
    const PatternTree& tree = pattern.tree();
    if (!tree.parsed || tree.root.kind != RegexNode::Kind::Alternate) return false;
    for (const RegexNode& alternative : tree.root.children) {
        if (alternative.kind == RegexNode::Kind::Concat && alternative.children.empty()) return true;
    }
    return false;
}

}  // namespace

std::vector<PatternHint> patternHints(const AnalysedPattern& analysed, bool addressPattern)
{
    const std::string& pattern = analysed.source();
    std::vector<PatternHint> hints;
    if (hasEmptyAlternative(analysed)) hints.push_back(hint(PatternHint::Form::EmptyAlternative, pattern, addressPattern));
    if (pattern.find('\r') != std::string::npos) {
        // Left by a line that ends in CR CR LF: the first CR stays in the value.
        hints.push_back(hint(PatternHint::Form::CarriageReturn, pattern, addressPattern));
    }
    if (std::optional<PatternHint> dot = dotHint(analysed, addressPattern)) hints.push_back(*dot);
    for (PatternHint& found : shiftJisHints(pattern, addressPattern)) hints.push_back(found);
    for (ClassHint& use : classHints(analysed)) {
        PatternHint found = hint(PatternHint::Form::Class, pattern, addressPattern);
        found.classHint = std::move(use);
        hints.push_back(found);
    }
    return hints;
}
