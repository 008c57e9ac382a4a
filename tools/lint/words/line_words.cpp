// The words of the findings on lines the plug-in skips: why, and for a line
// that looks like a header, where the rules under it go and the fix.
#include "lint_words.h"

#include "pattern_label.h"
#include "recipient_fields.h"

namespace {

// The keys of a rule line as a sentence names them: "ALL, TO, CC and BCC".
std::string listKeys()
{
    // The list starts with ALL_KEY and appends each recipient field's key, putting " and " before
    // the last and ", " before the others. With the three fields TO, CC and BCC it grows "ALL",
    // "ALL, TO", "ALL, TO, CC", "ALL, TO, CC and BCC". With no fields it stays ALL_KEY alone.
    std::string keys = ALL_KEY;
    for (std::size_t f = 0; f < RECIPIENT_FIELD_COUNT; ++f) {
        keys += (f + 1 == RECIPIENT_FIELD_COUNT ? " and " : ", ") + std::string(RECIPIENT_FIELDS[f].key);
    }
    return keys;
}

// The section a line that is no header leaves its rules to.
std::string joinWords(const SectionAbove& above, OutputEncoding encoding)
{
    // found is false when no section header stands above the line, so the skipped header's rules
    // fall to the default rules.
    if (!above.found) return "the default rules above it, which apply to every sender";
    // The section is named with its header's line number. The "dropped" clause is added only when
    // that section's own name failed to compile, because its rules then go with it.
    return "the section " + quoted(above.name, encoding) + " of line " + std::to_string(above.line) +
           (above.dropped ? ", which is dropped with them since its name does not compile" : "");
}

// Both fields point at string literals, which live for the whole program, so a returned
// HeaderWords never dangles.
struct HeaderWords {
    const char* reason;
    const char* fix;
};

HeaderWords headerWords(HeaderMistake mistake)
{
    // Each real mistake gives one reason, which findingWords puts after the colon, and one fix,
    // which it puts at the very end. None falls through to two empty strings.
    switch (mistake) {
    case HeaderMistake::NoName: return {"\"[]\" has no name between the brackets", "write the sender pattern between them"};
    case HeaderMistake::BlanksBefore:
        return {"blanks stand before \"[\"", "remove them, so that \"[\" is the first character of the line"};
    case HeaderMistake::CrAfter:
        return {"a carriage return stands after \"]\" (the line ends in CR CR LF, or in a lone CR)",
                "save the file with CR LF or LF line ends"};
    case HeaderMistake::BlankAfter:
        return {"a blank stands after \"]\"", "remove it, so that \"]\" is the last character of the line"};
    case HeaderMistake::NoClosing:
        return {"the line does not end with \"]\"",
                "end it with \"]\"; a comment after a header belongs on a line of its own"};
    case HeaderMistake::None: break;
    }
    return {"", ""};
}

// After "does not compile": the regular expression a wildcard meant.
std::string globWords(const LineFinding& finding, OutputEncoding encoding)
{
    // With no wildcard reading, the message ends right after "are dropped" or "is skipped".
    if (finding.globMeant.empty()) return "";
    return "; it reads like a file-name wildcard, but patterns are regular expressions: probably meant is " +
           quoted(finding.globMeant, encoding);
}

}  // namespace

// finding.text holds the section name for EmptySection and BadSectionName, the pattern for
// BadPattern and the key for UnknownKey. The other forms do not quote it.
std::string findingWords(const LineFinding& finding, OutputEncoding encoding)
{
    using Form = LineFinding::Form;
    switch (finding.form) {
    case Form::EmptySection:
        return "section " + quoted(finding.text, encoding) + " has no rule that counts, so it has no effect";
    case Form::BadSectionName:
        // The library's message goes through quoteForMessage for the output encoding. Any CR or LF
        // in it is turned into a blank later by lintMessage, so the finding stays on one line.
        return patternLabel(finding.text, false, encoding) + " does not compile (" +
               quoteForMessage(finding.libraryMessage, encoding) + "); the section and its rules are dropped" +
               globWords(finding, encoding);
    case Form::NoSeparator:
        return "a rule line needs \"=\" followed by a value (KEY=pattern); this line is skipped";
    case Form::EmptyKeyOrValue:
        return "a rule needs a key and a pattern on both sides of \"=\"; one of them is empty, so the line is skipped";
    case Form::BadPattern:
        return patternLabel(finding.text, true, encoding) + " does not compile (" +
               quoteForMessage(finding.libraryMessage, encoding) + "); the rule is skipped" +
               globWords(finding, encoding);
    case Form::UnknownKey:
        // The key list is rebuilt on every call from ALL_KEY and RECIPIENT_FIELDS, so it follows
        // the field table.
        return "unknown key " + quoted(finding.text, encoding) +
               " (the keys are " + listKeys() + "); the rule has no effect";
    case Form::IndentedComment:
        return "a comment must start with \"#\" in the first column; this indented one is read as a rule line and"
               " has no effect";
    }
    // Reached only for a Form value outside the listed cases, and then the words are empty.
    return "";
}

std::string findingWords(const NotAHeaderLine& finding, OutputEncoding encoding)
{
    // The sentence runs in a fixed order: the reason, how the plug-in reads the line, where the
    // rules under it go, and the fix.
    const HeaderWords words = headerWords(finding.mistake);
    return std::string("this line looks like a section header but is not one: ") + words.reason +
           "; the plug-in reads it as a rule line and skips it; the rules under it join " +
           joinWords(finding.above, encoding) + "; " + words.fix;
}

std::string findingWords(const FullWidthLine& finding, OutputEncoding encoding)
{
    const FullWidthMistake& mistake = finding.mistake;
    // Only the Header kind tells where the following rules go, since only a meant header would
    // have started a section. A meant comment or rule line changes no section.
    switch (mistake.kind) {
    case FullWidthMistake::Kind::Header:
        return quoted(mistake.written, encoding) +
               " has full-width characters where the half-width \"[\" and \"]\" of a section header were meant, so it"
               " is no header: the plug-in reads it as a rule line and skips it; the rules under it join " +
               joinWords(finding.above, encoding) +
               "; write \"[\" and \"]\" in half-width (ASCII), \"[\" first and \"]\" last on the line";
    case FullWidthMistake::Kind::Comment:
        return quoted(mistake.written, encoding) +
               " is a full-width \"#\", so this line is no comment: the plug-in reads it as a rule line and skips it;"
               " write \"#\" in half-width (ASCII) in the first column";
    case FullWidthMistake::Kind::Rule:
        return quoted(mistake.written, encoding) + " is written with full-width characters where \"" + mistake.meant +
               "\" was meant: the plug-in knows the keys and \"=\" only in half-width (ASCII) characters, so the rule"
               " has no effect; write \"" + mistake.meant + "\"";
    // None yields an empty message.
    case FullWidthMistake::Kind::None:
        break;
    }
    return "";
}

std::string findingWords(const RepeatedSection& finding, OutputEncoding encoding)
{
    // The line numbers are joined like listKeys joins keys. For lines {3, 9, 20} the loop builds
    // "3", then "3, 9", then "3, 9 and 20", and the count reads "3 times". For {4, 12} it gives "4
    // and 12".
    std::string lines;
    for (std::size_t i = 0; i < finding.lines.size(); ++i) {
        if (i > 0) lines += i + 1 == finding.lines.size() ? " and " : ", ";
        lines += std::to_string(finding.lines[i]);
    }
    return "section " + quoted(finding.name, encoding) + " is written " + std::to_string(finding.lines.size()) +
           " times, on lines " + lines +
           ": the plug-in keeps each block as a section of its own, and a send is allowed only when one section"
           " allows every entry the default rules leave, so the rules of the blocks never combine for one send; put"
           " them under one header";
}
