// Turns the ambiguous loops of a pattern into texts the engine gives up on:
// the prefix that reaches the loop, the pump as often as fits, and a byte no
// step takes after it, so that the search has to try every way round the
// loop before it fails. Only a text the engine really gives up on is kept.
#include "search_blowup.h"

#include <algorithm>
#include <new>
#include <vector>

#include "ambiguity.h"
#include "byte_automaton.h"  // readableByteOrder
#include "regex_tree.h"

namespace {

// Loops tried per pattern, and the suffixes tried per loop: enough for the
// loops an office writes, few enough that a long configuration lints fast.
constexpr std::size_t LOOPS_TRIED = 4;
constexpr std::size_t STOPPERS_TRIED = 2;

// Where the construct that starts at `at` ends: a group, a class, an escape
// or one byte.
std::size_t atomEnd(const std::string& source, std::size_t at)
{
    if (at >= source.size()) return at;
    if (source[at] == '\\') return std::min(source.size(), at + 2);
    if (source[at] == '[') {
        std::size_t j = at + 1;
        if (j < source.size() && source[j] == '^') ++j;
        if (j < source.size() && source[j] == ']') ++j;
        while (j < source.size() && source[j] != ']') j += source[j] == '\\' ? 2 : 1;
        return std::min(source.size(), j + 1);
    }
    if (source[at] == '(') {
        long depth = 0;
        for (std::size_t j = at; j < source.size(); ++j) {
            if (source[j] == '\\') ++j;
            else if (source[j] == '[') j = atomEnd(source, j) - 1;
            else if (source[j] == '(') ++depth;
            else if (source[j] == ')' && --depth == 0) return j + 1;
        }
        return source.size();
    }
    return at + 1;
}

// A repeat as written: its body and the quantifier after it.
std::string repeatText(const std::string& source, const RegexNode& node)
{
    std::size_t j = atomEnd(source, node.offset);
    while (j < source.size() && std::string("*+?{").find(source[j]) != std::string::npos) {
        if (source[j] == '{') {
            const std::size_t close = source.find('}', j);
            j = close == std::string::npos ? source.size() : close + 1;
        } else {
            ++j;
        }
    }
    return source.substr(node.offset, j - node.offset);
}

// Alternatives as written: up to the end of the group that holds them.
std::string alternativesText(const std::string& source, const RegexNode& node)
{
    long depth = 0;
    std::size_t j = node.offset;
    for (; j < source.size(); ++j) {
        if (source[j] == '\\') ++j;
        else if (source[j] == '[') j = atomEnd(source, j) - 1;
        else if (source[j] == '(') ++depth;
        else if (source[j] == ')' && --depth < 0) break;
    }
    return source.substr(node.offset, std::min(j, source.size()) - node.offset);
}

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

// The loop as data for the advice: its parts as written.
RunawayLoop runawayLoop(const std::string& source, const AmbiguousLoop& loop)
{
    auto written = [&](const RegexNode* node) {
        return node->kind == RegexNode::Kind::Repeat ? repeatText(source, *node) : alternativesText(source, *node);
    };
    RunawayLoop found;
    if (loop.degree == AmbiguousLoop::Degree::Polynomial) {
        if (!loop.outerRepeat || !loop.innerRepeat) {
            found.form = RunawayLoop::Form::SharedUnnamed;
            return found;
        }
        found.form = RunawayLoop::Form::Shared;
        found.outer = written(loop.outerRepeat);
        found.inner = written(loop.innerRepeat);
        return found;
    }
    if (!loop.outerRepeat) return found;  // ManyWays
    found.outer = written(loop.outerRepeat);
    if (loop.innerRepeat) {
        found.form = RunawayLoop::Form::Nested;
        // One class of the bytes inside, where that is short and plain ASCII;
        // anything else would not read as a suggestion.
        ByteSet bytes;
        if (!loop.outerRepeat->children.empty() && bytesTaken(loop.outerRepeat->children[0], bytes) && bytes.any() &&
            (bytes >> 128).none()) {
            const std::string bracket = bracketFor(bytes);
            if (bracket.size() <= 24 && bracket[1] != '^') found.bracket = bracket;
        }
        return found;
    }
    if (loop.alternation) {
        found.form = RunawayLoop::Form::Alternatives;
        found.alternation = written(loop.alternation);
        return found;
    }
    found.form = RunawayLoop::Form::Repeat;
    return found;
}

}  // namespace

std::optional<GivesUpText> findGivesUpText(const std::string& source, const Pattern& compiled)
{
    // The finding is advice: an analysis that runs out of memory gives none
    // rather than taking the lint down.
    PatternTree tree;
    std::vector<AmbiguousLoop> loops;
    try {
        tree = parsePatternTree(source);
        if (!tree.parsed) return std::nullopt;
        loops = findAmbiguousLoops(tree.root, LOOPS_TRIED);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (loops.empty()) return std::nullopt;
    for (const AmbiguousLoop& loop : loops) {
        std::vector<std::string> suffixes;
        for (std::size_t i = 0; i < loop.stoppers.size() && i < STOPPERS_TRIED; ++i) {
            suffixes.push_back(std::string(1, loop.stoppers[i]));
        }
        // Where the automaton reads a construct as any text (a back-reference),
        // every byte is taken; a byte the pump does not hold may still stop
        // the engine.
        for (unsigned char b : readableByteOrder()) {
            if (loop.pump.find(static_cast<char>(b)) != std::string::npos) continue;
            const std::string other(1, static_cast<char>(b));
            if (std::find(suffixes.begin(), suffixes.end(), other) == suffixes.end()) suffixes.push_back(other);
            break;
        }
        suffixes.push_back("");
        for (const std::string& suffix : suffixes) {
            const std::size_t fixed = loop.prefix.size() + suffix.size();
            if (fixed >= GIVES_UP_MAX_TEXT) continue;
            const std::size_t most = (GIVES_UP_MAX_TEXT - fixed) / loop.pump.size();
            if (most == 0) continue;
            auto text = [&](std::size_t count) { return loop.prefix + repeatedText(loop.pump, count) + suffix; };
            // A text the pattern is found in counts too: the engine can give
            // up before it gets to the match.
            if (!engineGivesUp(compiled, text(most))) continue;
            // The shortest count that still gives up reads best: double up
            // to it, then halve the gap.
            std::size_t low = 0;
            std::size_t high = most;
            for (std::size_t count = 1; count < most; count *= 2) {
                if (engineGivesUp(compiled, text(count))) {
                    high = count;
                    break;
                }
                low = count;
            }
            while (high - low > 1) {
                const std::size_t mid = low + (high - low) / 2;
                if (engineGivesUp(compiled, text(mid))) high = mid;
                else low = mid;
            }
            // A prefix that is the pump again reads as one more pump.
            std::string prefix = loop.prefix;
            std::size_t count = high;
            while (prefix.size() >= loop.pump.size() &&
                   prefix.compare(prefix.size() - loop.pump.size(), loop.pump.size(), loop.pump) == 0) {
                prefix.resize(prefix.size() - loop.pump.size());
                ++count;
            }
            return GivesUpText{text(high), prefix, loop.pump, count, suffix, runawayLoop(source, loop)};
        }
    }
    return std::nullopt;
}

std::optional<GivesUpFinding> givesUpFinding(const std::string& source, const Pattern& compiled,
                                             bool addressPattern)
{
    std::optional<GivesUpText> found = findGivesUpText(source, compiled);
    if (!found) return std::nullopt;
    return GivesUpFinding{PatternSubject{source, addressPattern}, std::move(*found)};
}

bool engineGivesUp(const Pattern& compiled, const std::string& text)
{
    try {
        patternFound(compiled, text);
        return false;
    } catch (...) {
        return true;
    }
}

std::string repeatedText(const std::string& pump, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += pump;
    return text;
}
