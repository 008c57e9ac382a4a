// The words of the hints on a pattern: what in it means other than it seems
// and how to write it instead.
#include "lint_words.h"

#include <cstdio>

#include "pattern_label.h"

namespace {

// Gives the phrase that goes in brackets after "it" in the Shift_JIS hint: what the trail byte
// does in the pattern engine on its own.
const char* specialWords(PatternHint::Special special)
{
    switch (special) {
    case PatternHint::Special::OpensSet: return "opens a character set";
    case PatternHint::Special::Escapes: return "escapes the character after it";
    case PatternHint::Special::ClosesSet: return "closes a character set";
    case PatternHint::Special::AnchorOrNegation: return "is an anchor or negates a set";
    case PatternHint::Special::OpensCount: return "opens a repeat count";
    case PatternHint::Special::Separates: return "separates alternatives";
    case PatternHint::Special::ClosesCount: return "closes a repeat count";
    }
    return "";
}

// `hint.character` is read as a lead byte and a trail byte. The message shows the trail byte alone
// and gives a hex escape of both bytes as the way to write the character. For example, lead 0x95
// with trail 0x5C gives `\x95\x5C`.
std::string shiftJisWords(const PatternHint& hint, OutputEncoding encoding)
{
    const unsigned char lead = static_cast<unsigned char>(hint.character[0]);
    const unsigned char trail = static_cast<unsigned char>(hint.character[1]);
    char code[16];
    // %02X writes two upper-case hex digits, so the escape is always eight characters and fits in
    // the 16-byte buffer with its NUL.
    std::snprintf(code, sizeof code, "\\x%02X\\x%02X", lead, trail);
    return ": the Shift_JIS character \"" + encodeForOutput(hint.character, encoding) + "\" ends in the byte \"" +
           std::string(1, static_cast<char>(trail)) + "\", which the pattern engine reads on its own (it " +
           specialWords(hint.special) + "), so the pattern means something else or does not compile; write the"
           " character as " + code;
}

}  // namespace

std::string findingWords(const ClassHint& hint, OutputEncoding encoding)
{
    // An empty `asciiSet` means the class keeps no ASCII character; otherwise the ASCII-only class
    // to write instead is suggested.
    return quoted(hint.written, encoding) +
           " also matches bytes of Japanese (Shift_JIS) characters, so Japanese text can match where ASCII was"
           " meant; " +
           (hint.asciiSet.empty() ? "it matches no ASCII character" : "for ASCII only write " + hint.asciiSet);
}

std::string findingWords(const PatternHint& hint, OutputEncoding encoding)
{
    // Every form starts with this label for the pattern.
    const std::string label = patternLabel(hint.subject, encoding);
    switch (hint.form) {
    case PatternHint::Form::EmptyAlternative:
        // patternRole picks the word for what the pattern is searched in, from whether the subject
        // is an address pattern.
        return label + " has an empty alternative (nothing before or after a \"|\"), which is found in every " +
               patternRole(hint.subject.address).item + "; remove the stray \"|\"";
    case PatternHint::Form::CarriageReturn:
        return label + " holds a carriage return (the line ends in CR CR LF?), so it only matches text that holds"
                       " one too; save the file with plain CR LF or LF line ends";
    case PatternHint::Form::Dot:
        return label + ": the unescaped \".\" in \"" + hint.word + "\" matches any character, so it also allows \"" +
               hint.widened + "\"; write \"\\.\" for a dot" +
               (hint.moreDots ? " (" + std::to_string(hint.moreDots) + " more such \".\" in this pattern)" : "");
    case PatternHint::Form::ShiftJis:
        return label + shiftJisWords(hint, encoding);
    case PatternHint::Form::Class:
        return label + ": " + findingWords(hint.classHint, encoding);
    }
    return "";
}

std::string findingWords(const FullWidthPattern& finding, OutputEncoding encoding)
{
    const FullWidthInPattern& found = finding.found;
    // `meant` is either a blank, named in words, or a single ASCII character in quotes, so '@'
    // gives "\"@\"".
    const std::string meant = found.meant == ' ' ? "a blank" : "\"" + std::string(1, found.meant) + "\"";
    return patternLabel(finding.subject, encoding) + ": " + quoted(found.character, encoding) + " in " +
           quoted(found.around, encoding) + " is " + (found.meant == ' ' ? "a full-width space" : "the full-width form of " + meant) +
           ", which the pattern engine matches only as itself, never as " + meant +
           ", so the address written here does not match; " +
           (found.meant == ' ' ? std::string("remove it") : "write " + meant);
}
