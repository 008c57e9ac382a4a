// The lint's reading of Perl-syntax patterns: a recursive descent over the
// bytes, as the engine reads them (it knows nothing of double-byte
// characters). Constructs that do not matter for anchors or for building a
// matching text are passed over; those that decide what a part matches in a
// way this reading cannot follow become Unknown.
#include "pattern_syntax.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

using Kind = PatternNode::Kind;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Escapes that match no byte: the anchors of the whole text, and word
// boundaries and the like.
bool zeroWidthEscape(char e, Kind& kind)
{
    // The e != 0 test matters because strchr also finds the terminating NUL, so a NUL byte after a
    // backslash would otherwise count as one of the letters.
    const auto among = [e](const char* letters) { return e != 0 && std::strchr(letters, e) != nullptr; };
    if (among("A`")) kind = Kind::StartAnchor;
    else if (among("zZ'")) kind = Kind::EndAnchor;
    else if (among("bB<>G")) kind = Kind::ZeroWidth;
    else return false;
    return true;
}

// Reader keeps only a reference to the pattern (p_) and one shared reading position (i_) that
// every method moves forward; the pattern must outlive it. top() reads the top-level alternatives
// through sequence(); a "(" leads through atom() and group() into alternatives(), which calls
// sequence() again one level deeper. After each atom, sequence() hands the node just pushed to
// repeat().
class Reader {
public:
    explicit Reader(const std::string& pattern) : p_(pattern) {}

    // Each pass reads one alternative up to a top-level "|" or the end, and keeps its exact bytes
    // as source. For "a|" the first pass reads "a" and stops at index 1; the "|" is skipped, and
    // the second pass yields an empty alternative "" at index 2. An empty pattern gives one empty
    // alternative.
    std::vector<PatternAlternative> top()
    {
        std::vector<PatternAlternative> result;
        for (;;) {
            const std::size_t start = i_;
            PatternAlternative alternative;
            alternative.nodes = sequence(0);
            alternative.source = p_.substr(start, i_ - start);
            result.push_back(std::move(alternative));
            // At depth 0 sequence() stops only at "|" or at the end, so the byte skipped below is
            // always a "|".
            if (i_ >= p_.size()) return result;
            ++i_;  // the "|"
        }
    }

private:
    // Atoms up to the "|" or ")" that ends the sequence. At the top level a
    // ")" cannot end anything and is read as a byte.
    PatternSequence sequence(int depth)
    {
        PatternSequence nodes;
        while (i_ < p_.size() && p_[i_] != '|' && !(p_[i_] == ')' && depth > 0)) {
            const std::size_t before = nodes.size();
            // A repeat binds only to the last node pushed, and only when the atom pushed one and
            // takes repeats. In "\Qab\E+" the "+" applies to 'b' alone, and after "(?#...)" a "*"
            // is not a repeat: the next atom reads it as a literal byte.
            const bool repeatable = atom(nodes, depth);
            if (repeatable && nodes.size() > before) repeat(nodes.back());
        }
        return nodes;
    }

    // Reads a group body, one sequence per "|". It consumes the closing ")" when there is one; in
    // an unclosed group it stops at the end of the pattern.
    std::vector<PatternSequence> alternatives(int depth)
    {
        std::vector<PatternSequence> result;
        for (;;) {
            result.push_back(sequence(depth));
            if (i_ < p_.size() && p_[i_] == '|') {
                ++i_;
                continue;
            }
            if (i_ < p_.size()) ++i_;  // the ")"
            return result;
        }
    }

    static PatternNode node(Kind kind)
    {
        PatternNode n;
        n.kind = kind;
        return n;
    }

    // The kind stays the default Literal, and min and max stay 1.
    static PatternNode literal(char byte)
    {
        PatternNode n;
        n.byte = byte;
        return n;
    }

    static PatternNode set(std::string source)
    {
        PatternNode n = node(Kind::Set);
        n.set = std::move(source);
        return n;
    }

    // Reads one atom into `nodes`; false when what it read takes no repeat.
    bool atom(PatternSequence& nodes, int depth)
    {
        // sequence() calls this only while i_ < p_.size(), so reading p_[i_] is in range.
        const char c = p_[i_];
        switch (c) {
        case '^':
            ++i_;
            nodes.push_back(node(Kind::StartAnchor));
            return true;
        case '$':
            ++i_;
            nodes.push_back(node(Kind::EndAnchor));
            return true;
        case '.':
            ++i_;
            nodes.push_back(set("."));
            return true;
        case '[':
            nodes.push_back(set(bracket()));
            return true;
        case '\\':
            return escape(nodes);
        case '(':
            return group(nodes, depth);
        default:
            ++i_;
            nodes.push_back(literal(c));
            return true;
        }
    }

    std::string bracket()
    {
        const std::size_t start = i_;
        i_ = bracketEnd(p_, start);
        return p_.substr(start, i_ - start);
    }

    // Skips a "{...}", "<...>" or "'...'" name right at the reading position.
    void skipName()
    {
        // With no closing byte, the name runs to the end of the pattern.
        if (i_ >= p_.size()) return;
        const char open = p_[i_];
        const char close = open == '{' ? '}' : open == '<' ? '>' : open == '\'' ? '\'' : 0;
        if (!close) return;
        const std::size_t end = p_.find(close, i_ + 1);
        i_ = end == std::string::npos ? p_.size() : end + 1;
    }

    bool escape(PatternSequence& nodes)
    {
        // A backslash that is the last byte of the pattern becomes a literal backslash.
        if (i_ + 1 >= p_.size()) {
            ++i_;
            nodes.push_back(literal('\\'));
            return true;
        }
        const char e = p_[i_ + 1];
        i_ += 2;
        // zeroWidth is read only when zeroWidthEscape returns true, and on that path it has set
        // the value.
        Kind zeroWidth;
        if (zeroWidthEscape(e, zeroWidth)) {
            nodes.push_back(node(zeroWidth));
            return true;
        }
        switch (e) {
        case 'E':
            // Nothing is pushed and false is returned, so sequence() skips the repeat step and a
            // quantifier after it is read as a byte of its own.
            return false;  // the end of a \Q...\E run that had none
        case 'Q': {
            // Every byte up to "\E" becomes a literal, metacharacters included. Without a "\E" the
            // run takes the rest of the pattern.
            const std::size_t end = p_.find("\\E", i_);
            const std::size_t stop = end == std::string::npos ? p_.size() : end;
            for (; i_ < stop; ++i_) nodes.push_back(literal(p_[i_]));
            i_ = end == std::string::npos ? p_.size() : end + 2;
            return true;
        }
        case 'd': case 'D': case 'w': case 'W': case 's': case 'S':
        case 'h': case 'H': case 'l': case 'L': case 'u': case 'U':
            nodes.push_back(set(std::string("\\") + e));
            return true;
        case 'p':
        case 'P': {
            // start points at the backslash, so the set source keeps the whole escape, such as
            // "\p{L}" or "\pL".
            const std::size_t start = i_ - 2;
            if (i_ < p_.size() && p_[i_] == '{') skipName();
            else if (i_ < p_.size()) ++i_;
            nodes.push_back(set(p_.substr(start, i_ - start)));
            return true;
        }
        case 'x':
            return hexEscape(nodes);
        case 'c':
            // The low five bits give the control byte: for "\cJ", 'J' is 0x4A, and 0x4A & 0x1F is
            // 0x0A. A "\c" at the very end pushes nothing.
            if (i_ < p_.size()) nodes.push_back(literal(static_cast<char>(p_[i_++] & 0x1F)));
            return true;
        case 'n': nodes.push_back(literal('\n')); return true;
        case 'r': nodes.push_back(literal('\r')); return true;
        case 't': nodes.push_back(literal('\t')); return true;
        case 'f': nodes.push_back(literal('\f')); return true;
        case 'v': nodes.push_back(literal('\v')); return true;
        case 'a': nodes.push_back(literal('\a')); return true;
        case 'e': nodes.push_back(literal('\x1B')); return true;
        case '0': {
            unsigned value = 0;
            // Up to three octal digits follow the "0": "\012" gives 1*8+2 = 10.
            for (int k = 0; k < 3 && i_ < p_.size() && p_[i_] >= '0' && p_[i_] <= '7'; ++k) value = value * 8 + (p_[i_++] - '0');
            nodes.push_back(literal(static_cast<char>(value)));
            return true;
        }
        case 'g':
        case 'k':
            skipName();
            nodes.push_back(node(Kind::Unknown));
            return true;
        default:
            // Other letters and digits become Unknown. A digit escape also takes the digits that
            // follow, so "\12" is one Unknown node rather than "\1" and a '2'.
            if (std::isalnum(static_cast<unsigned char>(e))) {
                // Back-references and escapes this reading does not follow.
                while (isDigit(e) && i_ < p_.size() && isDigit(p_[i_])) ++i_;
                nodes.push_back(node(Kind::Unknown));
            } else {
                nodes.push_back(literal(e));  // an escaped punctuation mark stands for itself
            }
            return true;
        }
    }

    // "\x41" gives the literal 'A', and a "\x" with no hex digits gives byte 0. "\x{263A}" exceeds
    // 0xFF, and since one node holds a single byte it becomes Unknown.
    bool hexEscape(PatternSequence& nodes)
    {
        unsigned long value = 0;
        if (i_ < p_.size() && p_[i_] == '{') {
            const std::size_t end = p_.find('}', i_);
            const std::string digits = p_.substr(i_ + 1, end == std::string::npos ? std::string::npos : end - i_ - 1);
            value = std::strtoul(digits.c_str(), nullptr, 16);
            i_ = end == std::string::npos ? p_.size() : end + 1;
        } else {
            for (int k = 0; k < 2 && i_ < p_.size() && std::isxdigit(static_cast<unsigned char>(p_[i_])); ++k) {
                value = value * 16 + std::strtoul(std::string(1, p_[i_++]).c_str(), nullptr, 16);
            }
        }
        nodes.push_back(value <= 0xFF ? literal(static_cast<char>(value)) : node(Kind::Unknown));
        return true;
    }

    // Only plain groups, named groups and groups with options keep their alternatives.
    // Look-arounds become ZeroWidth, and verbs and conditionals become Unknown. All of them still
    // read their body, so that i_ moves past the matching ")".
    bool group(PatternSequence& nodes, int depth)
    {
        ++i_;  // the "("
        Kind kind = Kind::Group;
        if (i_ < p_.size() && p_[i_] == '*') {
            kind = Kind::Unknown;  // (*VERB)
        } else if (i_ < p_.size() && p_[i_] == '?') {
            ++i_;
            const char k = i_ < p_.size() ? p_[i_] : 0;
            // A comment pushes no node and returns false, so nothing after it binds to it as a
            // repeat.
            if (k == '#') {
                const std::size_t end = p_.find(')', i_);
                i_ = end == std::string::npos ? p_.size() : end + 1;
                return false;
            }
            // Non-capturing, atomic and branch-reset groups are all read as plain groups.
            if (k == ':' || k == '>' || k == '|') {
                ++i_;
            } else if (k == '=' || k == '!') {
                ++i_;
                kind = Kind::ZeroWidth;
            } else if (k == '<' && i_ + 1 < p_.size() && (p_[i_ + 1] == '=' || p_[i_ + 1] == '!')) {
                i_ += 2;
                kind = Kind::ZeroWidth;
            } else if (k == '<' || k == '\'') {
                skipName();  // a named group
            } else if (k == 'P' && i_ + 1 < p_.size() && p_[i_ + 1] == '<') {
                ++i_;
                skipName();
            } else if (std::isalpha(static_cast<unsigned char>(k)) || k == '-' || k == '^') {
                // Options: "(?i)" sets them for the rest, "(?i:...)" is a group.
                while (i_ < p_.size() && (std::isalpha(static_cast<unsigned char>(p_[i_])) || p_[i_] == '-' || p_[i_] == '^')) ++i_;
                // "(?i)" pushes a ZeroWidth node, which the anchor walks step over, and it takes
                // no repeat.
                if (i_ < p_.size() && p_[i_] == ')') {
                    ++i_;
                    nodes.push_back(node(Kind::ZeroWidth));
                    return false;
                }
                if (i_ < p_.size()) ++i_;  // the ":"
            } else {
                kind = Kind::Unknown;  // conditionals, recursion and the like
            }
        }
        PatternNode n = node(kind);
        n.alternatives = alternatives(depth + 1);
        // A cleared body means no text is built through a look-around or an Unknown construct.
        if (kind != Kind::Group) n.alternatives.clear();
        nodes.push_back(std::move(n));
        return true;
    }

    // A repeat after an atom: * + ? {n} {n,} {n,m}, then a lazy "?" or a
    // possessive "+". A "{" that starts no count is a byte of its own.
    void repeat(PatternNode& n)
    {
        if (i_ >= p_.size()) return;
        const char c = p_[i_];
        if (c == '*' || c == '+' || c == '?') {
            // "a+" gives 1 to unbounded, "a*" gives 0 to unbounded, and "a?" gives 0 to 1.
            n.min = c == '+' ? 1 : 0;
            n.max = c == '?' ? 1 : REPEAT_UNBOUNDED;
            ++i_;
        } else if (c == '{') {
            std::size_t j = i_ + 1;
            const std::size_t firstDigits = j;
            while (j < p_.size() && isDigit(p_[j])) ++j;
            // "{,3}" or "{x" has no leading digits, so the node stays unrepeated and the next atom
            // reads the "{" as a byte.
            if (j == firstDigits) return;
            const unsigned low = static_cast<unsigned>(std::strtoul(p_.substr(firstDigits, j - firstDigits).c_str(), nullptr, 10));
            unsigned high = low;
            if (j < p_.size() && p_[j] == ',') {
                const std::size_t secondDigits = ++j;
                while (j < p_.size() && isDigit(p_[j])) ++j;
                // "{2,}" gives 2 to unbounded, "{2,5}" gives 2 to 5, and "{3}" (no comma) gives 3
                // to 3.
                high = j == secondDigits ? REPEAT_UNBOUNDED
                                         : static_cast<unsigned>(std::strtoul(p_.substr(secondDigits, j - secondDigits).c_str(), nullptr, 10));
            }
            // An unclosed count such as "{2,5" leaves i_ at the "{", so it is read as a literal.
            if (j >= p_.size() || p_[j] != '}') return;
            n.min = low;
            n.max = high;
            i_ = j + 1;
        } else {
            return;
        }
        // A lazy or possessive suffix is consumed and leaves min and max as they are.
        if (i_ < p_.size() && (p_[i_] == '?' || p_[i_] == '+')) ++i_;
    }

    const std::string& p_;
    std::size_t i_ = 0;
};

// Whether the first node that matters, walking from one end, anchors there.
template <typename Iterator>
bool anchoredFrom(Iterator first, Iterator last, Kind anchor, bool (*inner)(const PatternSequence&))
{
    // Walks the nodes in order from one end. ZeroWidth nodes are stepped over. A node that may
    // occur zero times cannot anchor, so "^?a" is not anchored. A Literal, Set, Unknown or
    // opposite anchor ends the walk with false. A group anchors only when every one of its
    // alternatives does, checked through inner: "(^a|^b)c" is anchored at the start, "(^a|b)c" is
    // not. An empty sequence is never anchored.
    for (; first != last; ++first) {
        const PatternNode& n = *first;
        if (n.kind == Kind::ZeroWidth) continue;
        if (n.min == 0) return false;
        if (n.kind == anchor) return true;
        if (n.kind != Kind::Group || n.alternatives.empty()) return false;
        for (const PatternSequence& alternative : n.alternatives) {
            if (!inner(alternative)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

// Each call uses a fresh Reader, so its position starts at 0.
std::vector<PatternAlternative> readPattern(const std::string& pattern)
{
    return Reader(pattern).top();
}

bool anchoredAtStart(const PatternSequence& nodes)
{
    return anchoredFrom(nodes.begin(), nodes.end(), Kind::StartAnchor, anchoredAtStart);
}

bool anchoredAtEnd(const PatternSequence& nodes)
{
    // Reverse iterators walk from the last node, and each group alternative is checked by
    // anchoredAtEnd itself.
    return anchoredFrom(nodes.rbegin(), nodes.rend(), Kind::EndAnchor, anchoredAtEnd);
}
