// A light reading of a pattern in the engine's Perl syntax: its top-level
// alternatives, and in each the atoms with their repeat counts. Enough for
// the lint to see where a pattern is anchored and to build a text it matches;
// the engine alone decides what matches, so every text built from this
// reading is tried with the engine before the lint shows it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PatternNode;
using PatternSequence = std::vector<PatternNode>;

constexpr unsigned REPEAT_UNBOUNDED = ~0u;

struct PatternNode {
    enum class Kind {
        Literal,      // one byte, `byte`
        Set,          // one byte out of a set: `set` is its source alone ("[^@\s]", "\d", ".")
        Group,        // `alternatives`
        StartAnchor,  // ^ \A \`
        EndAnchor,    // $ \z \Z \'
        ZeroWidth,    // \b, look-arounds, option settings: match no byte and anchor nothing
        Unknown,      // back-references and the like: nothing is built through it
    };
    Kind kind = Kind::Literal;
    char byte = 0;
    std::string set;
    std::vector<PatternSequence> alternatives;
    unsigned min = 1;
    unsigned max = 1;
};

struct PatternAlternative {
    PatternSequence nodes;
    std::string source;  // the alternative as written, for messages
};

// The top-level alternatives of `pattern`, split at the "|" that stand
// outside every group and set; a pattern without "|" is one alternative.
// Meant for patterns that compile.
std::vector<PatternAlternative> readPattern(const std::string& pattern);

// Walks the bracket expression that opens at `open` as the engine reads it:
// a "]" right after "[" or "[^" is a member, an escape ("\\w", "\\]") is one
// item of two bytes, and [:alpha:], [=a=] and [.a.] end with their own ":]",
// "=]" or ".]" (an unclosed one is a plain "[" member). Calls `item(first,
// last)` for each escape and each such bracketed item, [first, last) being
// its bytes. Returns the index just past the closing "]", or the pattern's
// size when there is none.
template <typename Item>
std::size_t walkBracket(const std::string& pattern, std::size_t open, Item item)
{
    std::size_t j = open + 1;
    if (j < pattern.size() && pattern[j] == '^') ++j;
    if (j < pattern.size() && pattern[j] == ']') ++j;
    while (j < pattern.size() && pattern[j] != ']') {
        const bool last = j + 1 == pattern.size();
        const char next = last ? '\0' : pattern[j + 1];
        if (pattern[j] == '\\' && !last) {
            item(j, j + 2);
            j += 2;
            continue;
        }
        if (pattern[j] == '[' && (next == ':' || next == '.' || next == '=')) {
            const std::size_t close = pattern.find(std::string{next, ']'}, j + 2);
            if (close != std::string::npos) {
                item(j, close + 2);
                j = close + 2;
                continue;
            }
        }
        ++j;
    }
    return j < pattern.size() ? j + 1 : pattern.size();
}

// The index just past the bracket expression that opens at `open`.
inline std::size_t bracketEnd(const std::string& pattern, std::size_t open)
{
    return walkBracket(pattern, open, [](std::size_t, std::size_t) {});
}

// True when every text that `nodes` matches begins where the searched text
// begins (a leading ^, or a group whose alternatives all begin so), and the
// same for the end.
bool anchoredAtStart(const PatternSequence& nodes);
bool anchoredAtEnd(const PatternSequence& nodes);
