// Whether the pattern library may give up its search of a pattern on long
// texts only. The library ends a search that takes more steps than its
// budget allows (a budget that stops growing with the text past about ten
// thousand bytes) or more backtracking memory than its stack holds, and the
// check counts such a search as "not found". Texts of a few hundred bytes
// are tried on the engine elsewhere (gives_up_text.h); this tells from the
// pattern's shape alone which patterns could still fail on longer ones, so
// that a proof over every entry names them instead of overlooking them.
#pragma once

#include <string>

#include "analysed_pattern.h"

struct LongTextRisk {
    enum class Kind {
        None,              // every search ends within the budget, however long the text
        RepeatedGroup,     // a repeated group keeps one backtracking record per round
        AmbiguousRepeats,  // repeats can take the same text, so the steps grow faster than the text
        RestartedRepeat,   // a repeat, not the pattern's first step, is tried again from every byte
        TooLarge,          // the pattern is too large for the analysis to tell
    };
    Kind kind = Kind::None;
    std::string construct;  // the part of the pattern behind it, as written (empty for TooLarge)
    // For RepeatedGroup and RestartedRepeat: the repeat behind it, in the
    // pattern's tree(), for a text that walks it.
    const RegexNode* repeat = nullptr;
};

LongTextRisk longTextRisk(const AnalysedPattern& pattern);
