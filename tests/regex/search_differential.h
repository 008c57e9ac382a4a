// The search automaton held against the engine: random patterns from the
// syntax the analysis follows, random entries (bytes of every class,
// Shift_JIS pairs, '@', '<>', dots, CR, LF) plus texts the automaton itself
// points at, and for each entry "the automaton holds it" compared with "the
// search finds the pattern in it". No test framework here: the native unit
// test and the Windows program under Wine both run it.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "pattern.h"

namespace search_differential {

// Checks a regular-expression search against the automaton that claims to describe exactly the
// texts in which the search finds its pattern. run draws a pattern from Generator and builds an
// AnalysedPattern, which compiles and analyses it. For a pattern that both compiles and is
// analysed, it gathers texts next to the automaton's boundary (pointedEntries) plus random
// entries, and compare asks both sides about each one. Report counts each way a pattern or entry
// drops out, so `compared` holds only entries both sides judged. Entries are drawn only for
// analysed patterns, so the random sequence depends on the seed and on which patterns get
// analysed.
struct Report {
    std::size_t patterns = 0;        // generated
    std::size_t analysed = 0;        // whose automaton claims to be exact
    std::size_t compared = 0;        // entries judged by both
    std::size_t gaveUp = 0;          // entries on which the search gave up
    std::size_t notAnalysed = 0;     // patterns the analysis declined
    std::size_t notCompiled = 0;     // patterns the library refused
    std::vector<std::string> differences;  // "pattern / entry: automaton X, search Y"
    std::vector<std::string> declined;     // patterns not analysed, with why
};

// Bytes printable for a report line: \xHH for anything outside ASCII text.
inline std::string visible(const std::string& text)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // A backslash is also written as \x5C, so an input backslash followed by "x41" cannot be
        // read back as the escaped byte 0x41.
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            // High nibble first, then low: byte 0xA9 becomes "\xA9".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

class Generator {
public:
    // One seed fixes every later draw, so a failing run repeats with the same seed.
    explicit Generator(std::uint32_t seed) : random_(seed) {}

    std::string pattern()
    {
        // Depth 0 makes the first branch hold at least one item, so the pattern is never empty.
        std::string out = alternation(0);
        // Each wrapper is independent: "^" goes on first, then "(?i)", then "(?x)" outermost,
        // giving for example "(?x)(?i)^a$".
        if (chance(8)) out = "^" + out;
        if (chance(8)) out += "$";
        if (chance(12)) out = "(?i)" + out;
        if (chance(20)) out = "(?x)" + out;
        return out;
    }

    std::string entry()
    {
        std::string out;
        // Zero to ten pieces, so an empty entry can occur; a piece may be several bytes long.
        const int length = pick(0, 10);
        for (int i = 0; i < length; ++i) out += entryPiece();
        return out;
    }

    // Both bounds are inclusive: pick(0, 2) yields 0, 1 or 2.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // True with probability 1/oneIn; chance(1) is always true.
    bool chance(int oneIn) { return pick(1, oneIn) == 1; }

private:
    template <std::size_t N>
    const char* from(const char* const (&choices)[N])
    {
        // N is deduced from the array, so adding a choice needs no count change anywhere.
        return choices[pick(0, static_cast<int>(N) - 1)];
    }

    std::string entryPiece()
    {
        static const char* const pieces[] = {
            "a", "b", "x", "B", "Z", "0", "9", "_", "@", "@", ".", ".", "-", "<", ">", " ", ",", "\"",
            "\r", "\n", "\f", "\t", "\v", "\x82\xA0", "\x81\x97", "\x81\x40", "\x95\x5C", "\xB1", "\xDF",
            "\x81", "\xE0", "\xFC", "\x86", "\xEF", "\x7F", "ab", "bob",
        };
        const int count = static_cast<int>(std::size(pieces));
        // Three draws fall past the table: index count gives a NUL byte, and count+1 or count+2
        // give a uniformly random byte.
        const int which = pick(0, count + 2);
        // Built with an explicit length because a "\0" literal would convert to an empty string.
        if (which == count) return std::string(1, '\0');
        if (which > count) return std::string(1, static_cast<char>(pick(0, 255)));
        return pieces[which];
    }

    std::string alternation(int depth)
    {
        // Each further branch has a 1 in 5 chance; below depth 0 a branch may be empty, giving
        // forms like "a|".
        std::string out = sequence(depth);
        while (chance(5)) out += "|" + sequence(depth);
        return out;
    }

    std::string sequence(int depth)
    {
        std::string out;
        // Below the top level a sequence may have zero items, so groups such as "()" or "(?:|a)"
        // occur.
        const int items = pick(depth == 0 ? 1 : 0, 4);
        for (int i = 0; i < items; ++i) out += item(depth);
        return out;
    }

    std::string item(int depth)
    {
        // this-> is needed because the local variable named atom hides the member function.
        std::string atom = this->atom(depth);
        // The library refuses a repeat of an anchor; a group around it takes one.
        const bool bare = !atom.empty() && (atom[0] == '^' || atom[0] == '$' || (atom[0] == '\\' && atom.size() == 2 &&
                                                                                  std::string("AzZbB<>`'").find(atom[1]) != std::string::npos));
        // A bare anchor gets a repeat only inside "(?:...)", with a 1 in 4 chance, and otherwise
        // stays unrepeated.
        if (bare) return chance(4) ? "(?:" + atom + ")" + repeat() : atom;
        if (chance(3)) atom += repeat();
        return atom;
    }

    std::string repeat()
    {
        static const char* const counts[] = {"*", "+", "?", "{2}", "{0,2}", "{1,}", "{1,3}", "{0}", "{ 2 , 3 }", "{,2}"};
        std::string out = from(counts);
        // Modes 0 to 2 add a lazy, possessive or "?+" suffix; modes 3 to 5 leave the count plain,
        // so half the repeats have no suffix.
        const int mode = pick(0, 5);
        if (mode == 0) out += "?";
        if (mode == 1) out += "+";
        if (mode == 2) out += "?+";
        return out;
    }

    std::string atom(int depth)
    {
        // Kinds 10 to 14 are groups and are excluded past depth 2. Trace: a group at depth 0 opens
        // alternation(1), then (2), then (3), where no further group can start, so groups nest at
        // most three deep.
        const int kind = pick(0, depth > 2 ? 9 : 14);
        switch (kind) {
        // At depths up to 2 the weights out of 15 are: literal 3, set 2, group 5, and one each for
        // the rest.
        case 0:
        case 1:
        case 2:
            return literal();
        case 3:
            return escape();
        case 4:
        case 5:
            return set();
        case 6:
            return ".";
        case 7:
            return anchor();
        case 8:
            // One in four is an inline case switch, half "(?i)" and half "(?-i)"; otherwise a
            // comment group.
            return chance(4) ? (chance(2) ? "(?i)" : "(?-i)") : "(?#note)";
        case 9:
            // One in four is "(*ACCEPT)"; of the rest, one in three is "(*FAIL)" and the others a
            // quoted literal.
            return chance(4) ? "(*ACCEPT)" : (chance(3) ? "(*FAIL)" : "\\Q.@\\E");
        default:
            return group(depth);
        }
    }

    std::string literal()
    {
        static const char* const literals[] = {"a", "b", "x", "B", "Z", "0", "9", "_", "@", "-", "<", ">", " ",
                                               ",", "\x82\xA0", "\x81\x97", "\xB1", "\x86", "\xEF", "bob", "}"};
        return from(literals);
    }

    std::string escape()
    {
        static const char* const escapes[] = {
            "\\.", "\\@", "\\d", "\\w", "\\s", "\\D", "\\W", "\\S", "\\h", "\\v", "\\H", "\\V", "\\x41", "\\x{40}",
            "\\0101", "\\cJ", "\\n", "\\r", "\\t", "\\f", "\\e", "\\a", "\\-", "\\ ", "\\l", "\\u", "\\pL", "\\p{digit}",
            "\\N{space}", "\\K", "\\C", "\\x8", "\\xE0",
        };
        return from(escapes);
    }

    std::string anchor()
    {
        static const char* const anchors[] = {"^", "$", "\\A", "\\z", "\\Z", "\\b", "\\B", "\\<", "\\>", "\\`", "\\'"};
        return from(anchors);
    }

    std::string set()
    {
        static const char* const members[] = {
            "a", "b-z", "A-Z", "0-9", "@", ".", "-", "_", "\\s", "\\d", "\\w", "\\W", "\\S", "[:alpha:]", "[:digit:]",
            "[:space:]", "[:upper:]", "[:lower:]", "[:punct:]", "[:alnum:]", "[:^alpha:]", "[:blank:]", "[:cntrl:]",
            "[:print:]", "[:graph:]", "[:xdigit:]", "[:word:]", "\\x81-\\x9F", "\\xE0-\\xFC", "\\n", "\\r", "<>",
            "\\]", "[=a=]", "[.a.]", "\xB1", "^",
        };
        std::string out = "[";
        // One in 3 sets is negated; one in 10 begins with ']', which as the first member is
        // literal. Members may repeat, and "^" can land after the first position.
        if (chance(3)) out += "^";
        if (chance(10)) out += "]";
        const int count = pick(1, 3);
        for (int i = 0; i < count; ++i) out += from(members);
        // A '-' just before the closing ']' joins no range, so it stands for itself.
        if (chance(10)) out += "-";
        return out + "]";
    }

    std::string group(int depth)
    {
        // "(" and "(?:" each appear twice, which doubles their weight.
        static const char* const opens[] = {"(", "(?:", "(?<n>", "(?i:", "(", "(?:", "(?>", "(?x:", "(?|"};
        const std::string open = from(opens);
        std::string body = alternation(depth + 1);
        // The comment ends in a newline, so under (?x the closing ")" stays outside the comment.
        if (open == "(?x:" && chance(2)) body += " # note\n";
        return open + body + ")";
    }

    std::mt19937 random_;
};

// Entries the automaton points at: a shortest text it holds and one it
// does not, each also cut and extended, so that boundaries get tried.
inline std::vector<std::string> pointedEntries(const ByteAutomaton& texts)
{
    std::vector<std::string> out;
    // The first example is a shortest text the automaton holds; the second, from the complement,
    // is a shortest text it does not hold.
    for (const auto& example : {texts.shortestMember(), ByteAutomaton::complement(texts).shortestMember()}) {
        // No example exists when the held set, or its complement, is empty.
        if (!example) continue;
        out.push_back(*example);
        // Variants probe the edges: a trailing LF tests "$" before a final newline, the "x" prefix
        // tests "^", and the cut drops the last byte. Shortest "a@" yields "a@", "a@\n", "xa@" and
        // "a"; cutting a two-byte pair leaves a lone lead byte.
        out.push_back(*example + "\n");
        out.push_back("x" + *example);
        if (!example->empty()) out.push_back(example->substr(0, example->size() - 1));
    }
    return out;
}

inline void compare(const std::string& pattern, const SearchAutomaton& search, const Pattern& compiled,
                    const std::vector<std::string>& entries, Report& report)
{
    for (const std::string& entry : entries) {
        const PatternSearch searched = searchPattern(compiled, entry);
        // An entry the search gave up on is neither compared nor a difference; it is only counted.
        if (searched.gaveUp()) {
            ++report.gaveUp;
            continue;
        }
        const bool found = searched.found();
        ++report.compared;
        // The whole entry is tested for membership; the comparison treats the held texts as
        // exactly those in which the search finds the pattern.
        const bool held = search.texts.accepts(entry);
        // Every disagreement is kept, not just the first, and both texts go through visible so
        // control and high bytes print.
        if (held != found) {
            report.differences.push_back("pattern \"" + visible(pattern) + "\" entry \"" + visible(entry) +
                                         "\": automaton " + (held ? "holds it" : "does not hold it") + ", search " +
                                         (found ? "finds the pattern" : "does not"));
        }
    }
}

// Runs `patterns` random patterns with `entries` random entries each.
inline Report run(std::uint32_t seed, std::size_t patterns, std::size_t entries)
{
    Report report;
    Generator generate(seed);
    for (std::size_t p = 0; p < patterns; ++p) {
        const std::string pattern = generate.pattern();
        ++report.patterns;
        const AnalysedPattern analysed(pattern);
        // No entries are drawn for a refused pattern, which shifts the random draws that follow.
        if (!analysed.compiles()) {
            ++report.notCompiled;
            continue;
        }
        // The reference points into analysed, which lives until the end of this loop pass.
        const SearchAutomaton& search = analysed.searchAutomaton();
        if (!search.analysed) {
            ++report.notAnalysed;
            report.declined.push_back(visible(pattern) + ": " + search.whyNot);
            continue;
        }
        ++report.analysed;
        // Pointed entries come first, at most eight (four per example), followed by `entries`
        // random ones.
        std::vector<std::string> tried = pointedEntries(search.texts);
        for (std::size_t e = 0; e < entries; ++e) tried.push_back(generate.entry());
        compare(pattern, search, analysed.compiled(), tried, report);
    }
    return report;
}

}  // namespace search_differential
