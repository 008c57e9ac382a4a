// Heuristics on one pattern of the configuration: ways in which a pattern
// that compiles still allows more than its writer meant, as data for the
// words of the lint's report.
#pragma once

#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "class_hints.h"
#include "pattern_label.h"
#include "sjis_specials.h"

struct PatternHint {
    enum class Form {
        EmptyAlternative,  // a stray "|": found in every entry or sender text
        CarriageReturn,    // a CR left in the value by a CR CR LF line end
        Dot,               // an unescaped "." between letters or digits
        ShiftJis,          // a Shift_JIS character whose second byte the engine reads on its own
        Class,             // a class that reaches beyond ASCII
    };
    // ShiftJis: what the engine makes of the character's second byte.
    using Special = ShiftJisSpecial::Role;
    Form form = Form::Dot;
    PatternSubject subject;
    std::string word;       // Dot: the word around the first such dot
    std::string widened;    // Dot: the word with that dot taken as another character
    unsigned moreDots = 0;  // Dot: how many more such dots the pattern has
    std::string character;  // ShiftJis: the two bytes of the character
    Special special = Special::Escapes;
    ClassHint classHint;    // Class
};

// Ways in which `pattern`, a pattern that compiles, still means something
// else than its writer meant (where its mail can go is decided apart, in
// mail_reach.h). `addressPattern` is true for ALL/TO/CC/BCC values, false
// for section names. A pattern that does not compile gets the hints that
// need no tree.
std::vector<PatternHint> patternHints(const AnalysedPattern& pattern, bool addressPattern);

// Only the Shift_JIS hint: for values that did not compile or that sit on
// lines without effect, where the other hints would be noise.
std::vector<PatternHint> shiftJisHints(const std::string& pattern, bool addressPattern);
