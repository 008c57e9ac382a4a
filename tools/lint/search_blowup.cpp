// The advice of the gives-up finding: the loop or repeat the text walks
// round, read from the tree's nodes behind it, each part quoted as written.
#include "search_blowup.h"

#include <utility>

#include "ambiguity.h"
#include "long_text_risk.h"
#include "regex_node.h"
#include "send_texts.h"

namespace {

// Every byte a part of the pattern can take, or false when the part holds
// anything but byte steps, groups, choices and repeats.
bool bytesTaken(const RegexNode& node, ByteSet& bytes)
{
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        bytes |= node.bytes;
        return true;
    case RegexNode::Kind::Concat:
    case RegexNode::Kind::Alternate:
    case RegexNode::Kind::Group:
    case RegexNode::Kind::Repeat:
        for (const RegexNode& child : node.children) {
            if (!bytesTaken(child, bytes)) return false;
        }
        return true;
    default:
        return false;
    }
}

// True when every way through the part takes exactly one byte.
bool oneByteEachWay(const RegexNode& node)
{
    switch (node.kind) {
    case RegexNode::Kind::Bytes:
        return true;
    case RegexNode::Kind::Group:
    case RegexNode::Kind::Alternate:
    case RegexNode::Kind::Concat:
        if (node.kind == RegexNode::Kind::Concat && node.children.size() != 1) return false;
        for (const RegexNode& child : node.children) {
            if (!oneByteEachWay(child)) return false;
        }
        return !node.children.empty();
    default:
        return false;
    }
}

// A bracket expression for `bytes` as a person writes it: lower-case
// letters, upper-case letters, digits, the rest, and "-" last.
std::string bracketFor(const ByteSet& bytes)
{
    static const char HEX[] = "0123456789ABCDEF";
    const bool negate = bytes.count() > 128;
    const ByteSet shown = negate ? ~bytes : bytes;
    std::string out = negate ? "[^" : "[";
    auto byteText = [](int c) {
        std::string t;
        if (c == '\\' || c == ']' || c == '^' || c == '[') t += '\\';
        if (c > 0x20 && c < 0x7F) {
            t += static_cast<char>(c);
        } else {
            t += "\\x";
            t += HEX[c >> 4];
            t += HEX[c & 15];
        }
        return t;
    };
    auto runs = [&](int from, int to) {
        for (int c = from; c <= to; ++c) {
            if (!shown.test(c) || c == '-') continue;
            int d = c;
            while (d + 1 <= to && shown.test(d + 1) && d + 1 != '-') ++d;
            out += byteText(c);
            if (d - c >= 2) out += "-" + byteText(d);
            else if (d > c) for (int e = c + 1; e <= d; ++e) out += byteText(e);
            c = d;
        }
    };
    if (!negate && shown.count() == 1) {
        // One byte needs no brackets; outside them these mean something.
        static const std::string SPECIAL = "$()*+.?{|";
        for (int c = 0; c < 256; ++c) {
            if (!shown.test(c)) continue;
            return (SPECIAL.find(static_cast<char>(c)) == std::string::npos ? "" : "\\") + byteText(c);
        }
    }
    runs('a', 'z');
    runs('A', 'Z');
    runs('0', '9');
    runs(0, '0' - 1);
    runs('9' + 1, 'A' - 1);
    runs('Z' + 1, 'a' - 1);
    runs('z' + 1, 255);
    if (shown.test('-')) out += '-';
    return out + "]";
}

// One class of plain ASCII bytes, where it is short enough to read as a
// suggestion.
std::string readableBracket(const RegexNode& node)
{
    ByteSet bytes;
    if (!bytesTaken(node, bytes) || !bytes.any() || (bytes >> 128).any()) return std::string();
    const std::string bracket = bracketFor(bytes);
    return bracket.size() <= 24 && bracket[1] != '^' ? bracket : std::string();
}

// The loop as data for the advice: its parts as written.
RunawayLoop runawayLoop(const std::string& source, const AmbiguousLoop& loop)
{
    RunawayLoop found;
    if (loop.degree == AmbiguousLoop::Degree::Polynomial) {
        if (!loop.outerRepeat || !loop.innerRepeat) {
            found.form = RunawayLoop::Form::SharedUnnamed;
            return found;
        }
        found.form = RunawayLoop::Form::Shared;
        found.outer = writtenText(source, *loop.outerRepeat);
        found.inner = writtenText(source, *loop.innerRepeat);
        return found;
    }
    if (!loop.outerRepeat) return found;  // ManyWays
    found.outer = writtenText(source, *loop.outerRepeat);
    if (loop.innerRepeat) {
        found.form = RunawayLoop::Form::Nested;
        // One class of the bytes inside, where that is short and plain ASCII;
        // anything else would not read as a suggestion.
        if (!loop.outerRepeat->children.empty()) found.bracket = readableBracket(loop.outerRepeat->children[0]);
        return found;
    }
    if (loop.alternation) {
        found.form = RunawayLoop::Form::Alternatives;
        found.alternation = writtenText(source, *loop.alternation);
        return found;
    }
    found.form = RunawayLoop::Form::Repeat;
    return found;
}

// The repeated group a long text walks round, as data for the advice: a
// group that takes one byte a round is one class exactly; another keeps no
// record per round once it is atomic.
RunawayLoop groupRunaway(const std::string& source, const RegexNode& repeat)
{
    RunawayLoop found;
    found.form = RunawayLoop::Form::Group;
    found.outer = writtenText(source, repeat);
    const RegexNode& body = repeat.children.front();
    const std::string quantifier = source.substr(body.end, repeat.end - body.end);
    const std::string bracket = oneByteEachWay(body) ? readableBracket(body) : std::string();
    if (!bracket.empty()) {
        found.bracket = bracket + quantifier;
    } else {
        const RegexNode& inside = body.kind == RegexNode::Kind::Group ? body.children.front() : body;
        found.atomic = "(?>" + writtenText(source, inside) + ")" + quantifier;
    }
    return found;
}

}  // namespace

std::optional<GivesUpFinding> givesUpFinding(const AnalysedPattern& pattern, bool addressPattern)
{
    const PatternSubject subject{pattern.source(), addressPattern};
    if (std::optional<GivesUpText> found = findGivesUpText(pattern)) {
        RunawayLoop loop = runawayLoop(pattern.source(), pattern.ambiguousLoops()[found->loop]);
        return GivesUpFinding{subject, std::move(*found), false, std::move(loop)};
    }
    // Only a pattern whose shape is a risk is searched on long texts.
    const LongTextRisk risk = longTextRisk(pattern);
    std::optional<GivesUpText> found =
        findLongGivesUpText(pattern, risk, addressPattern ? LONG_TEXT_MAX_BYTES : SENDER_TEXT_MAX_BYTES);
    if (!found) return std::nullopt;
    RunawayLoop loop = found->loop == RISKY_REPEAT ? groupRunaway(pattern.source(), *risk.repeat)
                                                    : runawayLoop(pattern.source(), pattern.ambiguousLoops()[found->loop]);
    found->text = std::string();
    return GivesUpFinding{subject, std::move(*found), true, std::move(loop)};
}
