// One finding of the lint as data: its kind, its line and what its words are
// made of, from the lint's own reading of lines and acceptances and from the
// pattern analyses. The words are made once, at the output (lint_words.h).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "accept_comment.h"
#include "full_width.h"
#include "full_width_pattern.h"
#include "header_mistake.h"
#include "lint_kinds.h"
#include "mail_reach.h"
#include "never_matches.h"
#include "pattern_hints.h"
#include "search_blowup.h"

// A line the plug-in skips, or one without effect [skipped-line].
struct LineFinding {
    enum class Form { EmptySection, BadSectionName, NoSeparator, EmptyKeyOrValue, BadPattern, UnknownKey, IndentedComment };
    Form form = Form::NoSeparator;
    std::string text;            // the section name, the pattern or the key
    std::string libraryMessage;  // why the pattern library refused the pattern
    std::string globMeant;       // a pattern written as a wildcard: the regular expression probably meant
};

// The section whose rules the rules under a line that is no header join.
struct SectionAbove {
    bool found = false;  // false: the default rules, which apply to every sender
    std::string name;
    unsigned line = 0;
    bool dropped = false;  // its name does not compile, so it is dropped with them
};

// [full-width] in a pattern: a character of an address typed full-width.
struct FullWidthPattern {
    PatternSubject subject;
    FullWidthInPattern found;
};

// [section-twice]: one section header written on several lines.
struct RepeatedSection {
    std::string name;
    std::vector<unsigned> lines;  // every line the header stands on, in order
};

// [not-a-header]
struct NotAHeaderLine {
    HeaderMistake mistake = HeaderMistake::None;
    SectionAbove above;
};

// [full-width]; `above` only for a header.
struct FullWidthLine {
    FullWidthMistake mistake;
    SectionAbove above;
};

// [no-rules], [utf8-file], [utf16-file], [ctrl-z]
struct FileFinding {
    enum class Form { NoRules, Utf8File, Utf16File, CtrlZ };
    Form form = Form::NoRules;
    bool bom = false;             // Utf8File: the file starts with a byte-order mark
    std::vector<unsigned> lines;  // Utf8File: the lines read whose text is not ASCII
};

// [unused-accept], [unknown-kind], [not-an-accept]: what is wrong with an
// acceptance, or with a comment that looks like one.
struct AcceptFinding {
    enum class Form {
        NamesNothing,    // no kind after "accept"
        AcceptsNothing,  // a kind that has no finding on the line below
        NeverAccepted,   // a kind that no acceptance may silence
        UnknownKind,     // a name that is no kind
        LookAlike,       // not read as an acceptance at all
    };
    Form form = Form::NamesNothing;
    unsigned below = 0;               // the line the acceptance speaks for
    std::string kind;                 // the name as written
    std::optional<LintKind> nearest;  // UnknownKind: the kind probably meant
    AcceptComment comment;            // LookAlike
};

using FindingData = std::variant<LineFinding, NotAHeaderLine, RepeatedSection, FullWidthLine, FullWidthPattern, FileFinding, AcceptFinding, NeverMatch,
                                 GivesUpFinding, ReachFinding, PatternHint>;

struct LintFinding {
    LintKind kind = LintKind::SkippedLine;
    unsigned line = 0;
    FindingData data;
};

// The text that the finding shows getting through, as the plug-in sees it,
// when the pattern engine confirmed it: an entry or sender text a pattern
// lets through where it does not name, or one of realistic length its
// search gives up on.
std::optional<std::string> confirmedExample(const LintFinding& finding);
