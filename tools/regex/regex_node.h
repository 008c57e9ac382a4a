// A pattern as a tree of steps, the form every analysis of the library
// reads (the automata, the ambiguous loops, the lint's hints): each byte set
// already holds what the compiled traits and the flags in force make it
// match. How a pattern's text becomes this tree is regex_tree.h's.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "byte_set.h"

constexpr unsigned REPEAT_NO_LIMIT = ~0u;

// A named class written as a member of a step: \w, \p{alpha} or \pL, or
// [:alpha:] inside a bracket expression that is not negated. Negated forms
// (\W, \P{...}, [:^alpha:], any class of a [^...]) are no members.
struct ClassMember {
    std::size_t offset = 0;  // where it is written in the pattern text
    std::size_t length = 0;  // how many bytes of the text it takes
    ByteSet bytes;           // what the class alone matches, under the flags in force there
};

struct RegexNode {
    enum class Kind {
        Bytes,        // one byte out of `bytes`: a literal, an escape, a class, `.`
        Concat,       // `children` one after the other (empty: the empty text)
        Alternate,    // any one of `children`
        Repeat,       // children[0], `min` to `max` times, in `mode`
        Group,        // children[0]; `capturing` and `name` as written, `atomic` for (?>...)
        Assert,       // a zero-width `assertion`
        Accept,       // (*ACCEPT): the match ends here, successfully
        Fail,         // (*FAIL), (*F), (?!): no match goes on through here
        Unsupported,  // `why`; children[0] is the construct's body where it has one (lookaround)
    };
    enum class Assertion {
        TextStart,         // ^ \A \` (the search uses match_single_line: ^ holds only at the start)
        TextEnd,           // $ \z \' (likewise: $ holds only at the very end)
        TextEndBeforeBreaks,  // \Z: at the end, or before CR, LF and FF that run to the end
        WordBoundary,      // \b
        NotWordBoundary,   // \B
        WordStart,         // \<
        WordEnd,           // \>
    };
    enum class RepeatMode { Greedy, Lazy, Possessive };

    Kind kind = Kind::Concat;
    // Where the construct stands in the pattern text: [offset, end), so
    // that an analysis quoting or rewriting a part of a pattern takes it from
    // here and reads no pattern text of its own. A repeat runs from its body
    // through its quantifier; alternatives, and the concatenation that is a
    // group's body, from after the group's opening to before its ')'.
    std::size_t offset = 0;
    std::size_t end = 0;

    // Bytes (and Assert TextEndBeforeBreaks: the bytes that count as line
    // breaks there, CR, LF and FF as the case-folding in force sees them).
    // `literal` when written as one literal byte (plain, escaped,
    // \xHH, octal, \Q...\E, a control escape); `written` is that byte, and
    // `bytes` holds it and, under (?i), the bytes that fold to the same one.
    ByteSet bytes;
    bool literal = false;
    unsigned char written = 0;
    // Bytes: written as an unescaped "." outside a bracket expression (not
    // as \C, [.] or \.), the one step a writer may have meant as a dot.
    bool dot = false;
    // Bytes: the classes written as its members, in pattern order.
    std::vector<ClassMember> classes;

    std::vector<RegexNode> children;

    // Repeat.
    unsigned min = 1;
    unsigned max = 1;  // REPEAT_NO_LIMIT for *, + and {n,}
    RepeatMode mode = RepeatMode::Greedy;

    // Group.
    bool capturing = false;
    bool atomic = false;
    std::string name;  // (?<name>...), (?P<name>...), (?'name'...)

    Assertion assertion = Assertion::TextStart;

    // Unsupported: what the construct is and why the analysis leaves it
    // out, in words for an administrator ("a back-reference (\1) matches
    // what a group matched, which no finite automaton can follow").
    std::string why;
    // Unsupported: true when the construct takes no bytes of its own (a
    // look-around, a verb), so that reading it as the empty text can only
    // find more; false when it takes bytes (a back-reference), so that
    // reading it as any text can only find more.
    bool zeroWidth = false;
};

struct PatternTree {
    bool parsed = false;  // false when the pattern does not compile
    std::string error;    // the library's message when it does not
    RegexNode root;
    // Where the library's search tries a match, as the compiled pattern
    // says: before a byte of `startBytes`, at the end of the text when
    // `startsAtEnd`, and at the start of the text always when
    // `triesTextStart` (a pattern whose first step is ^, \A or \<). The
    // library works these out from the pattern and skips other positions,
    // whether or not a match could start there.
    ByteSet startBytes;
    bool startsAtEnd = false;
    bool triesTextStart = false;
};

// The part of `pattern` that `node` was read from, as written.
inline std::string writtenText(const std::string& pattern, const RegexNode& node)
{
    return pattern.substr(node.offset, node.end - node.offset);
}

// The first Unsupported node of the tree in pattern order, or nullptr.
inline const RegexNode* firstUnsupported(const RegexNode& root)
{
    if (root.kind == RegexNode::Kind::Unsupported) return &root;
    for (const RegexNode& child : root.children) {
        if (const RegexNode* found = firstUnsupported(child)) return found;
    }
    return nullptr;
}
