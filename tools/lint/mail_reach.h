// Where a pattern's mail can go: the lint's decision, by automaton, whether a
// recipient pattern allows an entry whose mail goes to a domain it does not
// name, or a section pattern selects a sender text holding a mailbox it does
// not name. Every example shown has been confirmed by the pattern engine.
#pragma once

#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "encoding.h"

struct ReachFinding {
    // other-domain, any-domain, other-sender, not-analysed or analysis-fault
    // (see lint.h).
    std::string kind;
    std::string text;  // one line, without path or line number
};

// The findings on `pattern` (a recipient pattern when `addressPattern`, else
// a section name), from its search automaton, confirmed on its compiled
// form. Nothing when every text the pattern lets through goes where it names.
std::vector<ReachFinding> mailReach(const AnalysedPattern& pattern, bool addressPattern, OutputEncoding encoding);
