// Reads a pattern into a RegexNode tree, step by step as the pattern library's
// Perl-syntax reader does (which byte starts what, how a repeat binds to the
// last thing read, how (?x) and (?i) reach to the end of their group), and
// asks the compiled-in traits what each byte, class and escape means.
// Anything it is not sure to read as the library does becomes Unsupported.
#include "regex_tree.h"

#include <boost/regex.hpp>

#include <atomic>
#include <cstdint>
#include <stdexcept>


namespace {

namespace rc = boost::regex_constants;
using Traits = boost::regex_traits_wrapper<PatternTraits>;

// The library's line separators for a narrow character.
bool isSeparator(char c) { return c == '\n' || c == '\r' || c == '\f'; }

// What the traits fold each byte to, with case-folding off and on, and the
// bytes that fold alike: worked out once, since a pattern is mostly literal
// bytes and each would otherwise ask the traits about all 256.
struct Folding {
    // Indexed [icase][byte]: the byte the traits' translate gives for each byte, with case-folding
    // off (0) or on (1). setNode looks each text byte up through this before it consults a set's
    // table.
    char folded[2][256];
    // Indexed like `folded`: every byte whose folded form equals this byte's folded form, the byte
    // itself included. A literal's byte set is copied straight from here; for example, if the
    // traits fold both 'A' and 'a' to 'a', then alike[1]['A'] holds both bytes.
    ByteSet alike[2][256];
};

// Builds the table on the first call and returns that same instance afterwards. Because it is a
// function-local static, C++ initialises it once even when several threads make the first call.
const Folding& folding()
{
    static const Folding table = [] {
        // A traits object of its own, separate from any TreeReader, so the table does not depend
        // on which pattern is read first.
        const Traits traits;
        Folding f;
        for (int icase = 0; icase < 2; ++icase) {
            // The first pass groups the bytes by their folded form. The second pass, which needs
            // every group complete, gives each byte its whole group.
            ByteSet byFolded[256];
            for (int b = 0; b < 256; ++b) {
                f.folded[icase][b] = traits.translate(static_cast<char>(b), icase != 0);
                // Cast to unsigned char so that a folded byte above 127 indexes 128..255 rather
                // than a negative slot.
                byFolded[static_cast<unsigned char>(f.folded[icase][b])].set(b);
            }
            for (int b = 0; b < 256; ++b) f.alike[icase][b] = byFolded[static_cast<unsigned char>(f.folded[icase][b])];
        }
        return f;
    }();
    return table;
}

// Thrown where this reader and the library could part ways; the whole
// pattern is then left unanalysed rather than read wrongly.
struct ReadMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reading options in force at a point of the pattern. Groups pass copies of them down, so a
// change made inside a group ends with that group.
struct Flags {
    // Makes literals, sets and \Z use the folding table's case-folded column.
    bool icase = false;
    // Under (?x), readLiteral skips blanks, readRepeat skips blanks before a '?' or '+', and '#'
    // starts a comment.
    bool modX = false;
    bool modS = false;
    // Set only by (?-s) and cleared by (?s); anyByte reads it. Both flags start false, so a dot
    // matches every byte until (?-s) is seen.
    bool noModS = false;
};

// A bracket expression as the library collects it before it turns it into
// a table of 256 entries.
struct CharSet {
    // Set by a '^' that comes right after the '['. It is applied by inverting the whole table in
    // setNode.
    bool negated = false;
    // True until the first member is read. readSetLiteral uses it to decide whether a '-' may be a
    // plain member, and readInnerSet uses it to recognise [[:<:]].
    bool empty = true;
    std::vector<char> singles;
    // The range ends as written; setNode folds each end before it fills the span between them.
    std::vector<std::pair<char, char>> ranges;
    // The OR of the traits' masks for \w, [:alpha:] and the like; every byte that isctype admits
    // under the mask enters the table.
    std::uint32_t classes = 0;
    // From \W and [:^alpha:] inside a set: every byte outside the mask enters the table.
    std::uint32_t negatedClasses = 0;
    // The single byte named by each [=x=]. setNode adds every byte whose primary collation key
    // equals that byte's key.
    std::vector<char> equivalents;
    // Classes written as members, for the tree's record of them (a set
    // that turns out negated has none).
    struct Member {
        std::size_t offset;
        std::size_t length;
        // The traits' class mask. classBytes turns it into the class's own bytes.
        std::uint32_t mask;
    };
    // Only non-negated classes are recorded here. setNode drops the whole list when the set itself
    // is negated.
    std::vector<Member> members;
};

// A node that takes no text yet: where the reading of its construct ends,
// its end is set.
RegexNode makeNode(RegexNode::Kind kind, std::size_t offset)
{
    // offset == end gives a node of zero length until push (or an explicit end assignment)
    // stretches it over what was read.
    RegexNode node;
    node.kind = kind;
    node.offset = offset;
    node.end = offset;
    return node;
}

// zeroWidth tells later analyses whether to widen the construct to the empty text (true) or to any
// text (false).
RegexNode unsupported(std::size_t offset, std::string why, bool zeroWidth)
{
    RegexNode node = makeNode(RegexNode::Kind::Unsupported, offset);
    node.why = std::move(why);
    node.zeroWidth = zeroWidth;
    return node;
}

// Reads one pattern. pos_ walks from base_ to end_; each read* method moves it past what it
// consumed and appends a node to the current alternative's items through push. canRepeat passes
// along whether a quantifier may bind to the last item, and depth_ and caseSwitchAt_ are shared
// across the recursion.
class TreeReader {
public:
    // The class masks are looked up once here, so the readers below compare masks rather than
    // class names.
    TreeReader(const std::string& pattern, LetterCase letterCase)
        : base_(pattern.data()), end_(pattern.data() + pattern.size()), pos_(base_), letterCase_(letterCase)
    {
        // The one-letter names are passed as [first, last) ranges, just as an escape such as \w
        // reaches lookup_classname. spaceMask_ decides what (?x) skips.
        const char w = 'w', s = 's';
        wordMask_ = traits_.lookup_classname(&w, &w + 1);
        spaceMask_ = traits_.lookup_classname(&s, &s + 1);
        const char* lower = "lower";
        const char* upper = "upper";
        const char* alpha = "alpha";
        // Each of these names is five bytes long, hence the +5.
        lowerMask_ = traits_.lookup_classname(lower, lower + 5);
        upperMask_ = traits_.lookup_classname(upper, upper + 5);
        alphaMask_ = traits_.lookup_classname(alpha, alpha + 5);
    }

    // The whole pattern is read as the body of an implicit group. readGroupBody stops at a ')'
    // that closes no group and leaves pos_ on it, so a pos_ short of end_ means that ')' was
    // stray.
    RegexNode readAll()
    {
        Flags flags;
        // The caller's letter-case choice sets the starting folding; (?i) and (?-i) change it from
        // there on.
        flags.icase = letterCase_ == LetterCase::Ignored;
        RegexNode root = readGroupBody(flags);
        if (pos_ != end_) throw ReadMismatch("a closing parenthesis with no opening one");
        return root;
    }

private:
    using Items = std::vector<RegexNode>;

    // One alternative of a group as it is read: its steps and where it stands.
    struct Alternative {
        Items items;
        std::size_t start = 0;
        std::size_t end = 0;
    };

    // One group's content: alternatives separated by '|', up to the ')' that
    // closes it or the end. `flags` changes for the rest of the group at (?i).
    RegexNode readGroupBody(Flags flags)
    {
        // Caps the recursion through readOpenParen → readGroupBody. Going past it throws, and
        // readPatternSteps then turns the whole pattern into one Unsupported node.
        if (++depth_ > 400) throw ReadMismatch("nesting too deep");
        const std::size_t start = offset();
        std::vector<Alternative> alternatives(1);
        alternatives[0].start = start;
        // Starts false so that a quantifier at the very start of a group, such as "(*a)", has
        // nothing to bind to and throws.
        bool canRepeat = false;
        while (pos_ != end_) {
            // readOne returns false at a ')', which it leaves unread for the caller's expectClose.
            if (!readOne(alternatives, flags, canRepeat)) break;
        }
        // The last alternative ends where reading stopped: just before the ')' or at the end of
        // the text.
        alternatives.back().end = offset();
        --depth_;
        // A group without '|' gets no Alternate node. For example, "ab" yields a Concat of two
        // Bytes nodes and "a" yields the Bytes node itself.
        if (alternatives.size() == 1) return concat(std::move(alternatives[0]));
        RegexNode alt = makeNode(RegexNode::Kind::Alternate, start);
        // The Alternate spans from the group body's start through its last alternative, excluding
        // the ')'.
        alt.end = offset();
        for (Alternative& alternative : alternatives) alt.children.push_back(concat(std::move(alternative)));
        return alt;
    }

    static RegexNode concat(Alternative alternative)
    {
        // A single item keeps its own offset and end. Zero items (as in the second branch of "a|")
        // give an empty Concat, which stands for the empty text.
        if (alternative.items.size() == 1) return std::move(alternative.items[0]);
        RegexNode node = makeNode(RegexNode::Kind::Concat, alternative.start);
        node.end = alternative.end;
        node.children = std::move(alternative.items);
        return node;
    }

    // Reads one construct; false at a ')' that ends the group.
    bool readOne(std::vector<Alternative>& alternatives, Flags& flags, bool& canRepeat)
    {
        // The current alternative is always the last one, because a '|' appends a new alternative.
        Items& items = alternatives.back().items;
        const std::size_t at = offset();
        // The byte's role comes from the traits' syntax table, so which byte opens a group or a
        // set follows the compiled traits and not fixed characters.
        switch (traits_.syntax_type(*pos_)) {
        case rc::syntax_open_mark:
            readOpenParen(items, flags, canRepeat);
            return true;
        case rc::syntax_close_mark:
            // The ')' stays unread so that the caller that opened the group can check it in
            // expectClose.
            return false;
        case rc::syntax_escape:
            readEscape(items, flags, canRepeat);
            return true;
        case rc::syntax_dot: {
            ++pos_;
            RegexNode dot = anyByte(flags, at);
            dot.dot = true;
            // Only this path sets dot; \C and [.] produce byte nodes without it.
            push(items, std::move(dot), canRepeat, true);
            return true;
        }
        case rc::syntax_caret:
            ++pos_;
            // Anchors pass repeatable = false, so a quantifier right after "^" or "$" throws in
            // readRepeat.
            push(items, assertion(RegexNode::Assertion::TextStart, at), canRepeat, false);
            return true;
        case rc::syntax_dollar:
            ++pos_;
            push(items, assertion(RegexNode::Assertion::TextEnd, at), canRepeat, false);
            return true;
        case rc::syntax_star:
            ++pos_;
            readRepeat(items, flags, canRepeat, 0, REPEAT_NO_LIMIT);
            return true;
        case rc::syntax_question:
            ++pos_;
            readRepeat(items, flags, canRepeat, 0, 1);
            return true;
        case rc::syntax_plus:
            ++pos_;
            readRepeat(items, flags, canRepeat, 1, REPEAT_NO_LIMIT);
            return true;
        case rc::syntax_open_brace:
            ++pos_;
            readRepeatRange(items, flags, canRepeat);
            return true;
        case rc::syntax_or:
            ++pos_;
            // The finished alternative ends just before the '|', and the next one starts just
            // after it.
            alternatives.back().end = at;
            alternatives.emplace_back();
            alternatives.back().start = offset();
            // A quantifier right after '|' has nothing in its own alternative to bind to.
            canRepeat = false;
            return true;
        case rc::syntax_open_set:
            readSet(items, flags, canRepeat);
            return true;
        case rc::syntax_hash:
            if (flags.modX) {
                // Under (?x), a '#' comment runs up to and including the next line separator, or
                // to the end of the text. Without (?x), the '#' falls through and is read as a
                // literal.
                while (pos_ != end_ && !isSeparator(*pos_++)) {
                }
                return true;
            }
            break;
        default:
            break;
        }
        // Every byte that no case above claims is read as a literal, including ']', '}' and a '#'
        // outside (?x).
        readLiteral(items, flags, canRepeat);
        return true;
    }

    void readLiteral(Items& items, const Flags& flags, bool& canRepeat)
    {
        const std::size_t at = offset();
        const char c = *pos_++;
        // A blank skipped under (?x) leaves canRepeat unchanged, so in "a *" the '*' still repeats
        // 'a'.
        if (flags.modX && traits_.isctype(c, spaceMask_)) return;
        push(items, literal(c, flags, at), canRepeat, true);
    }

    // `node` is read to here.
    void push(Items& items, RegexNode node, bool& canRepeat, bool repeatable)
    {
        // The node's range grows to cover everything consumed since its offset, for example both
        // bytes of "\d".
        node.end = offset();
        items.push_back(std::move(node));
        // After an assertion, \K or a repeat this is false, so a quantifier that follows them
        // throws or is refused.
        canRepeat = repeatable;
    }

    // --- single bytes ------------------------------------------------------

    RegexNode literal(char c, const Flags& flags, std::size_t at) const
    {
        // A literal's bytes come from the folding table: the written byte plus, under (?i), every
        // byte that folds to the same byte.
        RegexNode node = makeNode(RegexNode::Kind::Bytes, at);
        node.literal = true;
        node.written = static_cast<unsigned char>(c);
        node.bytes = folding().alike[flags.icase][static_cast<unsigned char>(c)];
        return node;
    }

    RegexNode anyByte(const Flags& flags, std::size_t at) const
    {
        RegexNode node = makeNode(RegexNode::Kind::Bytes, at);
        node.bytes.set();
        // (?-s) removes CR, LF and FF from the dot. Otherwise the dot, like \C, matches all 256
        // bytes.
        if (flags.noModS) {
            for (int t = 0; t < 256; ++t) {
                if (isSeparator(static_cast<char>(t))) node.bytes.reset(t);
            }
        }
        return node;
    }

    // \< and \>: the library's table of where a match can start is cut
    // down by them for every path at once, so its search skips some places
    // where they would hold.
    static RegexNode wordEdge(std::size_t at)
    {
        // The node is zero-width, since \< and \> consume no bytes.
        return unsupported(at, "\\< and \\> (start and end of a word) are not analysed: the library's search "
                               "skips some places where they hold",
                           true);
    }

    static RegexNode assertion(RegexNode::Assertion kind, std::size_t at)
    {
        // Used for ^, $, \A, \z, \b and \B. The caller pushes it as not repeatable.
        RegexNode node = makeNode(RegexNode::Kind::Assert, at);
        node.assertion = kind;
        return node;
    }

    // --- repeats -------------------------------------------------------------

    void readRepeat(Items& items, const Flags& flags, bool& canRepeat, unsigned low, unsigned high)
    {
        // Called with pos_ already past the '*', '?', '+' or '}'. It first consumes any '?' or '+'
        // suffix and then binds to the last item.
        bool lazy = false;
        bool possessive = false;
        // The quantifier ends here unless a '?' or '+' follows; blanks that
        // (?x) skips before them are no part of it.
        std::size_t quantifierEnd = offset();
        if (pos_ != end_) {
            // Under (?x), blanks may stand between the quantifier and its '?' or '+'. They are
            // consumed but are not counted in the quantifier's end.
            if (flags.modX) {
                while (pos_ != end_ && traits_.isctype(*pos_, spaceMask_)) ++pos_;
            }
            if (pos_ != end_ && traits_.syntax_type(*pos_) == rc::syntax_question) {
                lazy = true;
                ++pos_;
                quantifierEnd = offset();
            }
            // Both suffixes may follow in turn; "x*?+" sets lazy and possessive together.
            if (pos_ != end_ && traits_.syntax_type(*pos_) == rc::syntax_plus) {
                possessive = true;
                ++pos_;
                quantifierEnd = offset();
            }
        }
        // Checked after the suffix has been consumed, so a refused quantifier never leaves its '?'
        // behind to be read as a new quantifier.
        if (!canRepeat || items.empty()) throw ReadMismatch("a repeat with nothing to repeat");
        // The switch lies inside (or is) the repeated item when it starts at or after that item's
        // offset. For example, in "(a(?i)b)+" the switch at 3 is ≥ 0, and "(?i)*" repeats the
        // empty group that the switch itself pushed.
        if (caseSwitchAt_ != NONE && caseSwitchAt_ >= items.back().offset) {
            // The library switches case-folding when the search passes the
            // switch, and backtracking through a repeat does not always
            // switch it back: the bytes after it may be folded or not.
            items.back() = unsupported(items.back().offset,
                                       "a repeat of a part that switches (?i) on or off changes how later bytes are "
                                       "compared while the search runs, which the analysis does not follow",
                                       false);
            // The Unsupported node spans the body and the quantifier, as a Repeat would.
            items.back().end = quantifierEnd;
            // After any repeat, a second quantifier such as "a**" finds canRepeat false and
            // throws.
            canRepeat = false;
            return;
        }
        // A repeat starts where its body starts; "ab+" repeats only 'b', at offset 1.
        RegexNode repeat = makeNode(RegexNode::Kind::Repeat, items.back().offset);
        repeat.end = quantifierEnd;
        repeat.min = low;
        repeat.max = high;
        repeat.mode = lazy ? RegexNode::RepeatMode::Lazy
                           : possessive ? RegexNode::RepeatMode::Possessive : RegexNode::RepeatMode::Greedy;
        repeat.children.push_back(std::move(items.back()));
        if (lazy && possessive) {
            // x{2,5}?+ is the lazy repeat inside an atomic group: it keeps
            // the fewest repetitions that its first way of matching gives.
            RegexNode group = makeNode(RegexNode::Kind::Group, repeat.offset);
            group.end = repeat.end;
            group.atomic = true;
            group.children.push_back(std::move(repeat));
            items.back() = std::move(group);
        } else {
            // The repeat replaces its body in the item list, so the alternative's item count stays
            // the same.
            items.back() = std::move(repeat);
        }
        canRepeat = false;
    }

    // Used only inside "{...}": blanks around the counts are skipped whether or not (?x) is in
    // force.
    void skipSpaces()
    {
        while (pos_ != end_ && traits_.isctype(*pos_, spaceMask_)) ++pos_;
    }

    // A '{' that does not start a well-formed count is a literal '{'.
    void readRepeatRange(Items& items, const Flags& flags, bool& canRepeat)
    {
        // The caller consumed the '{', so the brace is one byte back.
        const char* brace = pos_ - 1;
        // Rewinds to the '{' and reads it as a literal. The bytes after it are then read afresh as
        // ordinary pattern text; for example, "a{x}" gives the literals a, {, x, }.
        auto asLiteral = [&] {
            pos_ = brace;
            readLiteral(items, flags, canRepeat);
        };
        skipSpaces();
        if (pos_ == end_) return asLiteral();
        // toi advances pos_ past the digits it reads and returns a negative value when there are
        // none, so "{,3}" falls back to a literal.
        std::intmax_t v = traits_.toi(pos_, end_, 10);
        if (v < 0) return asLiteral();
        skipSpaces();
        if (pos_ == end_) return asLiteral();
        const std::intmax_t low = v;
        std::intmax_t high = low;
        bool unbounded = false;
        // With a comma, a missing upper count means no limit. "{2,}" gives min 2 and max
        // REPEAT_NO_LIMIT; "{2,5}" gives 2 and 5.
        if (traits_.syntax_type(*pos_) == rc::syntax_comma) {
            ++pos_;
            skipSpaces();
            if (pos_ == end_) return asLiteral();
            v = traits_.toi(pos_, end_, 10);
            if (v >= 0) {
                high = v;
            } else {
                unbounded = true;
            }
        }
        skipSpaces();
        if (pos_ == end_) return asLiteral();
        // Only a '}' completes the count; "{2,5x" is read as literal bytes.
        if (traits_.syntax_type(*pos_) != rc::syntax_close_brace) return asLiteral();
        ++pos_;
        // Counts beyond what any budget allows are read as such; the
        // automaton gives up on them.
        const std::intmax_t cap = 1000000;
        // Capping keeps each count well below REPEAT_NO_LIMIT once it is cast to unsigned. For
        // example, {5000000} is read as {1000000}.
        const unsigned lowCount = static_cast<unsigned>(low > cap ? cap : low);
        const unsigned highCount =
            unbounded ? REPEAT_NO_LIMIT : static_cast<unsigned>(high > cap ? cap : high);
        readRepeat(items, flags, canRepeat, lowCount, highCount);
    }

    // --- groups ----------------------------------------------------------------

    void readOpenParen(Items& items, Flags& flags, bool& canRepeat)
    {
        const std::size_t at = offset();
        ++pos_;
        if (pos_ == end_) throw ReadMismatch("unclosed group");
        const auto type = traits_.syntax_type(*pos_);
        // "(?" and "(*" lead to their own readers. Any other byte starts a capturing group.
        if (type == rc::syntax_question) return readExtension(items, flags, canRepeat, at);
        if (type == rc::syntax_star) return readVerb(items, canRepeat, at);
        RegexNode group = makeNode(RegexNode::Kind::Group, at);
        group.capturing = true;
        // readGroupBody takes the flags by value, so an option such as (?i) switched inside the
        // group does not outlast its ')'.
        group.children.push_back(readGroupBody(flags));
        expectClose();
        push(items, std::move(group), canRepeat, true);
    }

    void expectClose()
    {
        // The end of the text and any byte other than ')' both mean the group was never closed.
        if (pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_close_mark) {
            throw ReadMismatch("unclosed group");
        }
        ++pos_;
    }

    // (?...): everything that starts with "(?".
    void readExtension(Items& items, Flags& flags, bool& canRepeat, std::size_t at)
    {
        ++pos_;  // past '?'
        if (pos_ == end_) throw ReadMismatch("unclosed group");
        const auto type = traits_.syntax_type(*pos_);
        // Scans up to and including the first ')', or to the end of the text without complaint.
        if (type == rc::syntax_hash) {  // (?#...) leaves no trace, not even for a repeat
            while (pos_ != end_ && traits_.syntax_type(*pos_++) != rc::syntax_close_mark) {
            }
            return;
        }
        RegexNode group = makeNode(RegexNode::Kind::Group, at);
        switch (type) {
        case rc::syntax_or:
        // Both "(?|" and "(?:" are read as a plain non-capturing group around the body.
        case rc::syntax_colon:
            ++pos_;
            return closeGroup(items, flags, canRepeat, std::move(group));
        case rc::syntax_digit:
        case rc::syntax_plus:
            return readRecursion(items, canRepeat, at);
        case rc::syntax_dash: {
            // "(?-" is either a relative recursion such as (?-1) or an option list such as (?-i).
            // A positive number after the dash decides which, and pos_ returns to the dash in both
            // cases.
            const char* dash = pos_;
            ++pos_;
            if (traits_.toi(pos_, end_, 10) > 0) {
                pos_ = dash;
                return readRecursion(items, canRepeat, at);
            }
            pos_ = dash;
            return readOptions(items, flags, canRepeat, at);
        }
        case rc::syntax_equal:
        case rc::syntax_not:
            return readLookaround(items, flags, canRepeat, at, type == rc::syntax_not, false);
        // The traits classify '<' with the escape value for \<. After it, '=' or '!' makes a
        // look-behind; anything else starts a name that runs to '>'.
        case rc::escape_type_left_word: {  // '<'
            ++pos_;
            if (pos_ == end_) throw ReadMismatch("unclosed group");
            const auto next = traits_.syntax_type(*pos_);
            if (next == rc::syntax_equal || next == rc::syntax_not) {
                return readLookaround(items, flags, canRepeat, at, next == rc::syntax_not, true);
            }
            return readNamedGroup(items, flags, canRepeat, std::move(group), '>');
        }
        case rc::escape_type_right_word:  // '>'
            ++pos_;
            group.atomic = true;
            return closeGroup(items, flags, canRepeat, std::move(group));
        case rc::syntax_open_mark:
            return readConditional(items, flags, canRepeat, at);
        // The delimiter that closes the name is the byte that opened it.
        case rc::escape_type_end_buffer: {  // '\''
            const char delimiter = *pos_;
            ++pos_;
            return readNamedGroup(items, flags, canRepeat, std::move(group), delimiter);
        }
        default:
            break;
        }
        if (*pos_ == 'R' || *pos_ == '&') return readRecursion(items, canRepeat, at);
        if (*pos_ == 'P' && pos_ + 1 != end_ && pos_[1] == '>') return readRecursion(items, canRepeat, at);
        // Any other byte is taken as an option list; readOptions throws unless ')' or ':' follows
        // the letters.
        readOptions(items, flags, canRepeat, at);
    }

    void closeGroup(Items& items, const Flags& flags, bool& canRepeat, RegexNode group)
    {
        // The body is read with `flags` as they stand, and the same ')' check applies as for a
        // plain group.
        group.children.push_back(readGroupBody(flags));
        expectClose();
        push(items, std::move(group), canRepeat, true);
    }

    // `pos_` is just past "(?<" or "(?'": the name runs to `delimiter`.
    void readNamedGroup(Items& items, const Flags& flags, bool& canRepeat, RegexNode group, char delimiter)
    {
        // The name is kept as written and is not checked; an empty name is accepted.
        const char* name = pos_;
        while (pos_ != end_ && *pos_ != delimiter) ++pos_;
        if (pos_ == end_) throw ReadMismatch("unclosed group name");
        group.capturing = true;
        group.name.assign(name, pos_);
        ++pos_;
        closeGroup(items, flags, canRepeat, std::move(group));
    }

    // (?imsx-imsx) for the rest of the group, or (?imsx-imsx:...) for its own.
    void readOptions(Items& items, Flags& flags, bool& canRepeat, std::size_t at)
    {
        // `changed` starts as a copy. "(?i)" assigns it back to `flags`, which is the enclosing
        // group's copy, so it holds to the end of that group. "(?i:...)" passes it only to its own
        // body.
        Flags changed = flags;
        // An unknown letter returns false, which stops the letter loop; what follows must then be
        // '-', ')' or ':'.
        auto set = [&](char c, bool on) {
            switch (c) {
            case 's':
                // (?s) and (?-s) set both fields, so the later one wins.
                changed.modS = on;
                changed.noModS = !on;
                return true;
            case 'm':
                return true;  // ^ and $ hold only at the ends of the text either way
            case 'i':
                changed.icase = on;
                return true;
            case 'x':
                changed.modX = on;
                return true;
            default:
                return false;
            }
        };
        while (pos_ != end_ && set(*pos_, true)) ++pos_;
        if (pos_ != end_ && *pos_ == '-') {
            ++pos_;
            while (pos_ != end_ && set(*pos_, false)) ++pos_;
        }
        if (pos_ == end_) throw ReadMismatch("unclosed option group");
        RegexNode group = makeNode(RegexNode::Kind::Group, at);
        if (traits_.syntax_type(*pos_) == rc::syntax_close_mark) {
            ++pos_;
            // Recorded only when folding actually changes. For example, (?i) under
            // LetterCase::Ignored records nothing and does not make readRepeat refuse a repeat.
            if (changed.icase != flags.icase) caseSwitchAt_ = at;
            flags = changed;
            // The library keeps an empty group here, which a repeat can follow.
            group.children.push_back(makeNode(RegexNode::Kind::Concat, at));
            push(items, std::move(group), canRepeat, true);
            return;
        }
        if (traits_.syntax_type(*pos_) != rc::syntax_colon) throw ReadMismatch("bad option group");
        ++pos_;
        if (changed.icase != flags.icase) caseSwitchAt_ = at;
        closeGroup(items, changed, canRepeat, std::move(group));
    }

    void readLookaround(Items& items, const Flags& flags, bool& canRepeat, std::size_t at, bool negative, bool behind)
    {
        ++pos_;  // past '=' or '!'
        RegexNode body = readGroupBody(flags);
        expectClose();
        // An empty body is read as a Concat with no children.
        const bool emptyBody = body.kind == RegexNode::Kind::Concat && body.children.empty();
        // Only the negative look-ahead with an empty body is turned into Fail; an empty (?<!) or
        // (?=) stays Unsupported.
        if (negative && !behind && emptyBody) {
            push(items, makeNode(RegexNode::Kind::Fail, at), canRepeat, true);
            return;
        }
        RegexNode node = unsupported(
            at,
            std::string(behind ? "a look-behind" : "a look-ahead") + (negative ? " (?" : " (?") +
                (behind ? "<" : "") + (negative ? "!" : "=") +
                "...) tests the text around a match, which the analysis does not follow",
            true);
        // The body is kept as children[0] so that later analyses can still look at what the
        // look-around holds.
        node.children.push_back(std::move(body));
        push(items, std::move(node), canRepeat, true);
    }

    // Recursions, (?1) (?+1) (?-1) (?R) (?&name) (?P>name): up to their ')'.
    void readRecursion(Items& items, bool& canRepeat, std::size_t at)
    {
        while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_close_mark) ++pos_;
        // The library reads a group body after the recursion mark; it ends
        // at once at this ')'.
        expectClose();
        push(items,
             unsupported(at, "a recursion (?R), (?1), (?&name) makes the pattern non-regular, which no finite automaton follows",
                         false),
             canRepeat, true);
    }

    void readConditional(Items& items, const Flags& flags, bool& canRepeat, std::size_t at)
    {
        ++pos_;  // past the inner '('
        // For "(?(?=...)yes|no)", pos_ steps back to the inner '(' so that the look-around is read
        // as the first item of the body. For "(?(1)...)", the condition is skipped up to and
        // including its ')'.
        if (pos_ != end_ && traits_.syntax_type(*pos_) == rc::syntax_question) {
            // (?(?=...)yes|no): the condition is a look-around read as part of the body.
            --pos_;
        } else {
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_close_mark) ++pos_;
            if (pos_ == end_) throw ReadMismatch("unclosed condition");
            ++pos_;
        }
        // The yes and no branches are read as one group body, an Alternate when a '|' separates
        // them.
        RegexNode body = readGroupBody(flags);
        expectClose();
        RegexNode node = unsupported(
            at, "a conditional (?(...)yes|no) chooses by what matched before, which the analysis does not follow", false);
        node.children.push_back(std::move(body));
        push(items, std::move(node), canRepeat, true);
    }

    // (*VERB)
    void readVerb(Items& items, bool& canRepeat, std::size_t at)
    {
        ++pos_;  // past '*'
        const char* name = pos_;
        while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_close_mark) ++pos_;
        // The verb's name is everything between "(*" and the ')', with any argument included.
        const std::string verb(name, pos_);
        expectClose();
        // Only these exact names are recognised, so "(*FAIL:x)" falls to the Unsupported branch.
        if (verb == "F" || verb == "FAIL") {
            push(items, makeNode(RegexNode::Kind::Fail, at), canRepeat, true);
        } else if (verb == "ACCEPT") {
            push(items, makeNode(RegexNode::Kind::Accept, at), canRepeat, true);
        } else {
            push(items,
                 unsupported(at, "the verb (*" + verb + ") changes how the search backtracks, which the analysis does not follow",
                             true),
                 canRepeat, true);
        }
    }

    // --- escapes ---------------------------------------------------------------

    void readEscape(Items& items, const Flags& flags, bool& canRepeat)
    {
        // pos_ is on the backslash here; `at` keeps the escape's start so that nodes span the
        // whole escape.
        const std::size_t at = offset();
        ++pos_;
        if (pos_ == end_) throw ReadMismatch("escape at the end");
        // escape_syntax_type classifies the byte after the backslash, so letters the traits do not
        // claim reach the default case and stand for themselves.
        const auto type = traits_.escape_syntax_type(*pos_);
        switch (type) {
        case rc::escape_type_not_class:
        case rc::escape_type_class:
            return readClassEscape(items, flags, canRepeat, at, type == rc::escape_type_not_class, true);
        case rc::syntax_digit: {
            const char* digit = pos_;
            // \0 starts an octal escape that unescape reads from the digit; any other digit makes
            // a back-reference.
            if (traits_.toi(digit, digit + 1, 10) == 0) {
                push(items, literal(unescape(), flags, at), canRepeat, true);
                return;
            }
            ++pos_;
            push(items,
                 unsupported(at, "a back-reference (\\" + std::string(1, pos_[-1]) +
                                     ") matches what a group matched, which no finite automaton follows",
                             false),
                 canRepeat, true);
            return;
        }
        case rc::escape_type_left_word:
        case rc::escape_type_right_word:
            ++pos_;
            // Not repeatable, like the other assertions.
            return push(items, wordEdge(at), canRepeat, false);
        case rc::escape_type_start_buffer:
            ++pos_;
            return push(items, assertion(RegexNode::Assertion::TextStart, at), canRepeat, false);
        case rc::escape_type_end_buffer:
            ++pos_;
            return push(items, assertion(RegexNode::Assertion::TextEnd, at), canRepeat, false);
        case rc::escape_type_word_assert:
            ++pos_;
            return push(items, assertion(RegexNode::Assertion::WordBoundary, at), canRepeat, false);
        case rc::escape_type_not_word_assert:
            ++pos_;
            return push(items, assertion(RegexNode::Assertion::NotWordBoundary, at), canRepeat, false);
        case rc::escape_type_Z:
            ++pos_;
        {
            // The library folds each byte after the \Z before it asks whether it is a line break.
            RegexNode node = assertion(RegexNode::Assertion::TextEndBeforeBreaks, at);
            // Each byte is folded under the flags in force before it is tested. The set therefore
            // holds the bytes that count as CR, LF or FF once folded, not only those three bytes.
            for (int t = 0; t < 256; ++t) {
                if (isSeparator(traits_.translate(static_cast<char>(t), flags.icase))) node.bytes.set(t);
            }
            return push(items, std::move(node), canRepeat, false);
        }
        case rc::escape_type_Q:
            return readQuoted(items, flags, canRepeat);
        case rc::escape_type_C:
            ++pos_;
            return push(items, anyByte(flags, at), canRepeat, true);
        case rc::escape_type_X:
            ++pos_;
            return push(items, unsupported(at, "\\X (a character with its combining marks) is not analysed", false),
                        canRepeat, true);
        case rc::escape_type_G:
            ++pos_;
            // Zero-width and not repeatable, like an assertion.
            return push(items, unsupported(at, "\\G (where the previous match ended) is not analysed", true), canRepeat,
                        false);
        case rc::escape_type_not_property:
        case rc::escape_type_property:
            return readProperty(items, flags, canRepeat, at, type == rc::escape_type_not_property);
        case rc::escape_type_reset_start_mark:
            // \K moves where the reported match starts; whether there is a
            // match stays the same.
            ++pos_;
            // An empty Concat spanning "\K". Since it is not repeatable, "\K*" throws.
            return push(items, makeNode(RegexNode::Kind::Concat, at), canRepeat, false);
        case rc::escape_type_line_ending:
            ++pos_;
            return push(items,
                        unsupported(at, "\\R (any line break, CR LF taken whole) is not analysed", false),
                        canRepeat, true);
        case rc::escape_type_extended_backref:
            return readExtendedBackref(items, canRepeat, at);
        case rc::escape_type_control_v:
            // \v is passed with named = false. If the traits know 'v' as a class, the class
            // applies but is not recorded as a member; otherwise \v is the vertical tab.
            return readClassEscape(items, flags, canRepeat, at, false, false);
        default:
            push(items, literal(unescape(), flags, at), canRepeat, true);
            return;
        }
    }

    // \d \w \s \h \v ...: a class the traits name by the letter, or else the
    // letter itself. `named`: the letter is one of the class escapes proper
    // (\v is a control escape the traits also know as a class).
    void readClassEscape(Items& items, const Flags& flags, bool& canRepeat, std::size_t at, bool negate, bool named)
    {
        // lookup_classname takes the single letter as its name; a mask of 0 means the traits have
        // no such class.
        const std::uint32_t mask = traits_.lookup_classname(pos_, pos_ + 1);
        if (mask != 0) {
            CharSet set;
            set.negated = negate;
            set.classes = mask;
            set.empty = false;
            ++pos_;
            // The member spans the escape as written, for example offset at and length 2 for "\w".
            if (named) set.members.push_back({at, offset() - at, mask});
            push(items, setNode(set, flags, at), canRepeat, true);
            return;
        }
        push(items, literal(unescape(), flags, at), canRepeat, true);
    }

    void readProperty(Items& items, const Flags& flags, bool& canRepeat, std::size_t at, bool negate)
    {
        // pos_ moves past 'p' or 'P' to either a '{' or a one-letter name such as the 'L' of \pL.
        ++pos_;
        if (pos_ == end_) throw ReadMismatch("property escape at the end");
        std::uint32_t mask = 0;
        if (traits_.syntax_type(*pos_) == rc::syntax_open_brace) {
            const char* name = ++pos_;
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_close_brace) ++pos_;
            if (pos_ == end_) throw ReadMismatch("unclosed property");
            mask = traits_.lookup_classname(name, pos_);
            ++pos_;
        } else {
            mask = traits_.lookup_classname(pos_, pos_ + 1);
            ++pos_;
        }
        // An unknown property name is not read as a literal. Throwing here makes readPatternSteps
        // leave the whole pattern Unsupported.
        if (mask == 0) throw ReadMismatch("unknown property");
        CharSet set;
        set.negated = negate;
        set.classes = mask;
        set.empty = false;
        // A member is recorded even for \P, but setNode drops the list when the set is negated.
        set.members.push_back({at, offset() - at, mask});
        push(items, setNode(set, flags, at), canRepeat, true);
    }

    void readQuoted(Items& items, const Flags& flags, bool& canRepeat)
    {
        ++pos_;  // past 'Q'
        const char* start = pos_;
        const char* stop = nullptr;
        while (true) {
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_escape) ++pos_;
            // Without a \E, the quoted text runs to the end of the pattern.
            if (pos_ == end_) {
                stop = pos_;
                break;
            }
            if (++pos_ == end_) throw ReadMismatch("unterminated \\Q");
            if (traits_.escape_syntax_type(*pos_) == rc::escape_type_E) {
                ++pos_;
                // stop points back at the backslash of "\E", so neither byte of it is read as a
                // literal.
                stop = pos_ - 2;
                break;
            }
        }
        // Each quoted byte is an item of its own, so in "\Qab\E+" the '+' repeats only the 'b'.
        for (const char* c = start; c != stop; ++c) {
            const std::size_t at = static_cast<std::size_t>(c - base_);
            push(items, literal(*c, flags, at), canRepeat, true);
            items.back().end = at + 1;  // the byte alone, not the \E after the last
        }
    }

    void readExtendedBackref(Items& items, bool& canRepeat, std::size_t at)
    {
        // \g1 \g-1 \g{1} \g{name} \g<name>: up to the number or the closing delimiter.
        ++pos_;
        if (pos_ == end_) throw ReadMismatch("incomplete \\g");
        const auto open = traits_.syntax_type(*pos_);
        std::uint32_t close = 0;
        // The traits' syntax values pair '{' with '}', '<' with '>', and a quote with the same
        // quote.
        if (open == rc::syntax_open_brace) close = rc::syntax_close_brace;
        if (open == rc::escape_type_left_word) close = rc::escape_type_right_word;
        if (open == rc::escape_type_end_buffer) close = rc::escape_type_end_buffer;
        if (close != 0) {
            // The increment comes before the test, so the opening delimiter is never taken for the
            // closing one.
            while (pos_ != end_ && traits_.syntax_type(*++pos_) != close) {
            }
            if (pos_ == end_) throw ReadMismatch("incomplete \\g");
            ++pos_;
        } else {
            // For \g1 and \g-1, an optional '-' comes first, then the digits that toi consumes;
            // with no digits the pattern is refused.
            if (*pos_ == '-') ++pos_;
            if (traits_.toi(pos_, end_, 10) < 0) throw ReadMismatch("bad \\g");
        }
        push(items,
             unsupported(at, "a back-reference (\\g) matches what a group matched, which no finite automaton follows",
                         false),
             canRepeat, true);
    }

    // The byte an escape stands for (the library's unescape_character);
    // `pos_` is on the byte after the backslash.
    char unescape()
    {
        // Called with pos_ on the byte after the backslash. Each case leaves pos_ just past the
        // escape, either by the ++pos_ at the bottom or by its own reader.
        if (pos_ == end_) throw ReadMismatch("escape at the end");
        char result = 0;
        switch (traits_.escape_syntax_type(*pos_)) {
        case rc::escape_type_control_a:
            result = '\a';
            break;
        case rc::escape_type_e:
            result = 27;
            break;
        case rc::escape_type_control_f:
            result = '\f';
            break;
        case rc::escape_type_control_n:
            result = '\n';
            break;
        case rc::escape_type_control_r:
            result = '\r';
            break;
        case rc::escape_type_control_t:
            result = '\t';
            break;
        case rc::escape_type_control_v:
            result = '\v';
            break;
        // Outside a set this case is never reached, because readEscape handles \b as an assertion;
        // inside a set, \b is the backspace byte.
        case rc::escape_type_word_assert:
            result = '\b';
            break;
        case rc::escape_type_ascii_control:
            ++pos_;
            if (pos_ == end_) throw ReadMismatch("incomplete \\c");
            // The control byte is the letter's code modulo 32. For example, \cA gives 65 % 32 = 1.
            result = static_cast<char>(*pos_ % 32);
            break;
        case rc::escape_type_hex:
            return unescapeHex();
        case rc::syntax_digit: {
            // An octal escape runs over at most four digits, starting with the leading 0. For
            // example, "\0101" is octal 101, which is 65. toi stops early at a non-octal byte.
            const std::ptrdiff_t len = std::min<std::ptrdiff_t>(end_ - pos_, 4);
            const char* first = pos_;
            // The first digit must be 0; readEscape sends other digits to back-references.
            if (traits_.toi(first, first + 1, 8) != 0) throw ReadMismatch("bad octal escape");
            // toi moves pos_ past the digits it reads, which is why this case returns without the
            // shared ++pos_.
            const std::intmax_t value = traits_.toi(pos_, pos_ + len, 8);
            if (value < 0 || value > 127) throw ReadMismatch("bad octal escape");
            return static_cast<char>(value);
        }
        case rc::escape_type_named_char: {
            ++pos_;
            if (pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_open_brace) throw ReadMismatch("bad \\N");
            const char* name = ++pos_;
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_close_brace) ++pos_;
            if (pos_ == end_) throw ReadMismatch("bad \\N");
            // \N{name} must name a single byte in the traits' collating names; a longer element is
            // refused.
            const std::string element = traits_.lookup_collatename(name, pos_);
            ++pos_;
            if (element.size() != 1) throw ReadMismatch("bad \\N");
            return element[0];
        }
        default:
            result = *pos_;
            break;
        }
        ++pos_;
        return result;
    }

    char unescapeHex()
    {
        ++pos_;  // past 'x'
        if (pos_ == end_) throw ReadMismatch("incomplete \\x");
        if (traits_.syntax_type(*pos_) == rc::syntax_open_brace) {
            ++pos_;
            // The braced form accepts values up to 127 only. For example, \x{41} gives 65, while
            // \x{80} throws.
            const std::intmax_t value = traits_.toi(pos_, end_, 16);
            if (pos_ == end_ || value < 0 || value > 127 || traits_.syntax_type(*pos_) != rc::syntax_close_brace) {
                throw ReadMismatch("bad \\x{}");
            }
            ++pos_;
            return static_cast<char>(value);
        }
        // The bare form reads at most two hex digits. For example, "\x41" gives 65 and "\x414"
        // gives 65 followed by a literal '4'.
        const std::ptrdiff_t len = std::min<std::ptrdiff_t>(end_ - pos_, 2);
        const std::intmax_t value = traits_.toi(pos_, pos_ + len, 16);
        if (value < 0 || value > 255) throw ReadMismatch("bad \\x");
        return static_cast<char>(value);
    }

    // --- bracket expressions ------------------------------------------------

    void readSet(Items& items, const Flags& flags, bool& canRepeat)
    {
        // Called with pos_ on the '['. The loop runs until the ']' that closes the set and throws
        // when the text ends first.
        const std::size_t at = offset();
        ++pos_;
        CharSet set;
        // The position just after '[', where a '^' negates the set. A '^' anywhere else is a
        // literal member.
        const char* first = pos_;
        // The position where a ']' counts as a member: right after "[" or "[^". For example,
        // "[]a]" holds ']' and 'a', and "[^]]" is every byte but ']'.
        const char* itemStart = pos_;
        while (pos_ != end_) {
            switch (traits_.syntax_type(*pos_)) {
            case rc::syntax_caret:
                if (pos_ == first) {
                    set.negated = true;
                    ++pos_;
                    itemStart = pos_;
                } else {
                    readSetLiteral(set);
                }
                break;
            case rc::syntax_close_set:
                if (pos_ == itemStart) {
                    readSetLiteral(set);
                    break;
                }
                ++pos_;
                push(items, setNode(set, flags, at), canRepeat, true);
                return;
            case rc::syntax_open_set: {
                RegexNode special;
                // readInnerSet returns false for [[:<:]] and [[:>:]]. That word-edge node then
                // stands for the whole set and, like \<, cannot be repeated.
                if (!readInnerSet(set, special)) {
                    push(items, std::move(special), canRepeat, false);
                    return;
                }
                break;
            }
            case rc::syntax_escape: {
                ++pos_;
                const auto type = traits_.escape_syntax_type(*pos_);
                // Inside a set, \w adds to `classes` and \W to `negatedClasses`; only the positive
                // form is recorded as a member.
                if (type == rc::escape_type_class || type == rc::escape_type_not_class) {
                    const std::uint32_t mask = traits_.lookup_classname(pos_, pos_ + 1);
                    if (mask != 0) {
                        (type == rc::escape_type_class ? set.classes : set.negatedClasses) |= mask;
                        if (type == rc::escape_type_class) set.members.push_back({offset() - 1, 2, mask});
                        set.empty = false;
                        ++pos_;
                        break;
                    }
                }
                // Any other escape steps back to the backslash so that nextSetLiteral unescapes
                // it, which lets it start a range such as "[\x41-\x5a]".
                --pos_;
                readSetLiteral(set);
                break;
            }
            default:
                readSetLiteral(set);
                break;
            }
        }
        // The loop exits without returning only at the end of the text.
        throw ReadMismatch("unclosed set");
    }

    // [:class:], [=x=] or [.x.] after a '[' inside a set. False when the
    // item was [[:<:]] or [[:>:]], which the library reads as a word
    // assertion standing for the whole set (`special`).
    bool readInnerSet(CharSet& set, RegexNode& special)
    {
        // The offset of the inner '[', so a recorded member spans all of "[:alpha:]".
        const std::size_t at = offset();
        if (++pos_ == end_) throw ReadMismatch("unclosed set");
        switch (traits_.syntax_type(*pos_)) {
        // "[." is a collating element, read by readSetLiteral so that it can be the first end of a
        // range.
        case rc::syntax_dot:
            --pos_;
            readSetLiteral(set);
            return true;
        case rc::syntax_colon: {
            ++pos_;
            const char* nameFirst = pos_;
            // The name gets at least one byte before the scan for ':' begins, so "[::]" is not
            // read as an empty name.
            ++pos_;
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_colon) ++pos_;
            const char* nameLast = pos_;
            if (pos_ == end_ || ++pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_close_set) {
                throw ReadMismatch("bad class");
            }
            bool negated = false;
            // "[:^alpha:]" adds every byte outside the class, which makes the table wider, while
            // the set itself stays positive.
            if (traits_.syntax_type(*nameFirst) == rc::syntax_caret) {
                ++nameFirst;
                negated = true;
            }
            const std::uint32_t mask = traits_.lookup_classname(nameFirst, nameLast);
            if (mask == 0) {
                // An unknown one-letter name in an otherwise empty set, immediately followed by
                // the outer ']', is [[:<:]] or [[:>:]]. Every other unknown class throws.
                if (set.empty && nameLast - nameFirst == 1) {
                    ++pos_;
                    if (pos_ != end_ && traits_.syntax_type(*pos_) == rc::syntax_close_set) {
                        const auto type = traits_.escape_syntax_type(*nameFirst);
                        if (type == rc::escape_type_left_word || type == rc::escape_type_right_word) {
                            ++pos_;
                            special = wordEdge(at);
                            return false;
                        }
                    }
                }
                throw ReadMismatch("unknown class");
            }
            (negated ? set.negatedClasses : set.classes) |= mask;
            set.empty = false;
            ++pos_;
            if (!negated) set.members.push_back({at, offset() - at, mask});
            return true;
        }
        case rc::syntax_equal: {
            ++pos_;
            const char* nameFirst = pos_;
            ++pos_;
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_equal) ++pos_;
            const char* nameLast = pos_;
            if (pos_ == end_ || ++pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_close_set) {
                throw ReadMismatch("bad equivalence class");
            }
            const std::string element = traits_.lookup_collatename(nameFirst, nameLast);
            // A collating element of two or more bytes escapes the whole reader. readPatternSteps
            // catches it and gives the pattern its own message.
            if (element.size() != 1) throw Digraph();
            set.equivalents.push_back(element[0]);
            set.empty = false;
            ++pos_;
            return true;
        }
        default:
            // Any other byte after '[' means the '[' is a literal member; pos_ steps back onto it.
            --pos_;
            readSetLiteral(set);
            return true;
        }
    }

    // Reads one member and, when a '-' follows, the range it starts. For example, "[a-]" holds 'a'
    // and '-', and "[a-z-]" holds a–z and '-'.
    void readSetLiteral(CharSet& set)
    {
        const char start = nextSetLiteral(set);
        if (pos_ == end_) throw ReadMismatch("unclosed set");
        if (traits_.syntax_type(*pos_) == rc::syntax_dash) {
            if (++pos_ == end_) throw ReadMismatch("unclosed set");
            if (traits_.syntax_type(*pos_) != rc::syntax_close_set) {
                const char last = nextSetLiteral(set);
                set.ranges.emplace_back(start, last);
                set.empty = false;
                // A range followed by '-' is accepted only when ']' follows the dash. For example,
                // "[a-c-e]" throws, while "[a-c-]" leaves the '-' to be read as a member.
                if (pos_ != end_ && traits_.syntax_type(*pos_) == rc::syntax_dash) {
                    if (++pos_ == end_) throw ReadMismatch("unclosed set");
                    if (traits_.syntax_type(*pos_) == rc::syntax_close_set) {
                        --pos_;
                        return;
                    }
                    throw ReadMismatch("bad range");
                }
                return;
            }
            // A '-' directly before ']' is no range operator; pos_ steps back so the '-' is read
            // next as a plain member.
            --pos_;
        }
        set.singles.push_back(start);
        set.empty = false;
    }

    char nextSetLiteral(CharSet& set)
    {
        switch (traits_.syntax_type(*pos_)) {
        case rc::syntax_dash:
            // After the first member, a '-' may be a member only right before ']'. As the first
            // member it is always a member, as in "[-a]".
            if (!set.empty) {
                if (++pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_close_set) {
                    throw ReadMismatch("bad range");
                }
                --pos_;
            }
            return *pos_++;
        case rc::syntax_escape:
            ++pos_;
            return unescape();
        case rc::syntax_open_set: {
            if (++pos_ == end_) throw ReadMismatch("unclosed set");
            // A '[' not followed by '.' is a literal '['; pos_ is already past it.
            if (traits_.syntax_type(*pos_) != rc::syntax_dot) return pos_[-1];
            if (++pos_ == end_) throw ReadMismatch("unclosed set");
            const char* nameFirst = pos_;
            if (++pos_ == end_) throw ReadMismatch("unclosed set");
            while (pos_ != end_ && traits_.syntax_type(*pos_) != rc::syntax_dot) ++pos_;
            const char* nameLast = pos_;
            if (pos_ == end_ || ++pos_ == end_ || traits_.syntax_type(*pos_) != rc::syntax_close_set) {
                throw ReadMismatch("bad collating element");
            }
            ++pos_;
            const std::string element = traits_.lookup_collatename(nameFirst, nameLast);
            if (element.size() != 1) throw Digraph();
            return element[0];
        }
        default:
            return *pos_++;
        }
    }

    // The set's 256-entry table as the library fills it, then the bytes of
    // the text that pass it (the text byte is case-folded before the look-up).
    RegexNode setNode(const CharSet& set, const Flags& flags, std::size_t at) const
    {
        // The table is indexed by folded text byte, which is how the final loop reads it.
        bool map[256] = {};
        const bool icase = flags.icase;
        for (char single : set.singles) {
            // A single adds its whole fold group to the table. The final lookup through the folded
            // byte keeps the same bytes.
            const ByteSet& alike = folding().alike[icase][static_cast<unsigned char>(single)];
            for (int i = 0; i < 256; ++i) map[i] = map[i] || alike.test(i);
        }
        for (const auto& range : set.ranges) {
            // The range ends are folded first. For example, if the traits fold 'A' to 'a' and 'Z'
            // to 'z' under (?i), then [A-Z] fills 'a'..'z' in the table.
            const auto low = static_cast<unsigned char>(traits_.translate(range.first, icase));
            const auto high = static_cast<unsigned char>(traits_.translate(range.second, icase));
            // Judged after folding, so a range whose ends fold out of order is refused.
            if (high < low) throw ReadMismatch("reversed range");
            for (int i = low; i <= high; ++i) map[i] = true;
        }
        auto widened = [&](std::uint32_t mask) {
            // Under (?i), [:lower:] and [:upper:] are widened to all letters.
            if (icase && ((mask & lowerMask_) == lowerMask_ || (mask & upperMask_) == upperMask_)) mask |= alphaMask_;
            return mask;
        };
        if (const std::uint32_t mask = widened(set.classes)) {
            for (int i = 0; i < 256; ++i) {
                if (traits_.isctype(static_cast<char>(i), mask)) map[i] = true;
            }
        }
        if (const std::uint32_t mask = widened(set.negatedClasses)) {
            for (int i = 0; i < 256; ++i) {
                if (!traits_.isctype(static_cast<char>(i), mask)) map[i] = true;
            }
        }
        for (char element : set.equivalents) {
            // An element with no primary collation key is refused, since there would be no key to
            // compare the other bytes against.
            const std::string key = traits_.transform_primary(&element, &element + 1);
            if (key.empty()) throw ReadMismatch("no equivalence class");
            for (int i = 0; i < 256; ++i) {
                const char c = static_cast<char>(i);
                if (traits_.transform_primary(&c, &c + 1) == key) map[i] = true;
            }
        }
        if (set.negated) {
            // Negation flips the table before the folded lookup, so folding applies to the
            // complement as well.
            for (bool& entry : map) entry = !entry;
        }
        RegexNode node = makeNode(RegexNode::Kind::Bytes, at);
        for (int t = 0; t < 256; ++t) {
            // Text byte t passes when the table entry of its folded form is set. Under (?i), that
            // makes 'A' match [a] if 'A' folds to 'a'.
            if (map[static_cast<unsigned char>(folding().folded[icase][t])]) node.bytes.set(t);
        }
        if (!set.negated) {
            for (const CharSet::Member& member : set.members) {
                node.classes.push_back(ClassMember{member.offset, member.length, classBytes(member.mask, flags)});
            }
        }
        return node;
    }

    // What one class matches on its own where `flags` are in force.
    ByteSet classBytes(std::uint32_t mask, const Flags& flags) const
    {
        // A class alone, built and folded exactly as setNode does for a set, so a member's bytes
        // agree with what the set would contribute. The offset passed is unused because only the
        // bytes are kept.
        CharSet alone;
        alone.classes = mask;
        alone.empty = false;
        return setNode(alone, flags, 0).bytes;
    }

    std::size_t offset() const { return static_cast<std::size_t>(pos_ - base_); }

public:
    // A set with a two-byte collating element: the library matches it
    // through another path that the analysis does not follow.
    struct Digraph {};

private:
    Traits traits_;
    std::uint32_t wordMask_ = 0, spaceMask_ = 0, lowerMask_ = 0, upperMask_ = 0, alphaMask_ = 0;
    const char* base_;
    const char* end_;
    const char* pos_;
    LetterCase letterCase_;
    int depth_ = 0;
    // Means no case switch has been seen. Every real offset is smaller, so readRepeat's test fails
    // while this is set.
    static constexpr std::size_t NONE = ~std::size_t{0};
    // Only the latest switch is kept, so an earlier switch in a repeated item is not seen once a
    // later one is recorded.
    std::size_t caseSwitchAt_ = NONE;  // where the last (?i), (?-i), (?i:...) or (?-i:...) that switched folding starts
};

// Every reading of a pattern's text, counted for the tests that hold an
// analysed pattern to one reading.
std::atomic<unsigned long> TREE_READS{0};

}  // namespace

// Every reading counts, whether or not it succeeds. A failed reading, from ReadMismatch or from
// any other std::exception the traits throw, gives a single Unsupported root that is not
// zero-width, so later analyses read the whole pattern as any text.
RegexNode readPatternSteps(const std::string& pattern, LetterCase letterCase)
{
    TREE_READS.fetch_add(1, std::memory_order_relaxed);
    RegexNode root;
    try {
        // On success the tree is returned directly, without the end adjustment below.
        return TreeReader(pattern, letterCase).readAll();
    } catch (const TreeReader::Digraph&) {
        root = unsupported(0, "a set with a two-byte collating element ([[.ae.]]) is not analysed", false);
    } catch (const std::exception& error) {
        root = unsupported(0, std::string("the analysis cannot read this pattern as the library does (") +
                                  error.what() + ")",
                           false);
    }
    // The failed root spans the whole pattern, so writtenText quotes it in full.
    root.end = pattern.size();
    return root;
}

// Fills the search's starting positions from the compiled program, then reads the tree from the
// text. Every tree it returns is marked parsed, since it needs a compiled pattern.
PatternTree parsePatternTree(const std::string& pattern, const Pattern& compiled)
{
    PatternTree tree;
    tree.parsed = true;
    const unsigned char* map = compiled.get_map();
    for (int b = 0; b < 256; ++b) {
        // A byte whose entry in the compiled start map has the mask_any bit is one before which
        // the search tries a match.
        if (map[b] & boost::BOOST_REGEX_DETAIL_NS::mask_any) tree.startBytes.set(b);
    }
    // can_be_null marks a program that can match the empty text, so it is tried at the end of the
    // text as well.
    tree.startsAtEnd = compiled.can_be_null();
    // Any restart type other than restart_any means the search tries the start of the text
    // whatever comes next.
    tree.triesTextStart = compiled.get_restart_type() != boost::regbase::restart_any;
    tree.root = readPatternSteps(pattern, LetterCase::Matters);
    return tree;
}

// Relaxed loads and adds are enough, because the counter only tallies readings and orders nothing
// else.
unsigned long patternTreeReads() { return TREE_READS.load(std::memory_order_relaxed); }
