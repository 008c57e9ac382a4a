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

// The index just past the bracket expression that opens at `open`: a "]"
// right after "[" or "[^" is a member, and [:alpha:] and friends end with
// their own ":]".
std::size_t bracketEnd(const std::string& pattern, std::size_t open);

// True when every text that `nodes` matches begins where the searched text
// begins (a leading ^, or a group whose alternatives all begin so), and the
// same for the end.
bool anchoredAtStart(const PatternSequence& nodes);
bool anchoredAtEnd(const PatternSequence& nodes);
