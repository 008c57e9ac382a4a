// Where a pattern's mail can go: the decision, by automaton, whether a
// recipient pattern allows an entry whose mail goes to a domain it does not
// name, or a section pattern selects a sender text holding a mailbox it does
// not name. Every example shown has been confirmed by the pattern engine.
#pragma once

#include <string>
#include <vector>

#include "analysed_pattern.h"
#include "named_domains.h"
#include "pattern_label.h"

struct ReachFinding {
    // AnyDomain or OtherDomain (a recipient pattern), OtherSender (a section
    // name): `example` gets through, confirmed by the engine. NotAnalysed:
    // the automaton cannot follow the pattern. AnalysisFault: the engine
    // refutes `example`, which the automaton let through.
    enum class Kind { AnyDomain, OtherDomain, OtherSender, NotAnalysed, AnalysisFault };
    Kind kind = Kind::NotAnalysed;
    PatternSubject subject;
    std::string example;
    NamedPlaces places;          // what the pattern names, for the words
    bool engineGaveUp = false;   // AnalysisFault: the engine gave up rather than refuted
    std::string whyNot;          // NotAnalysed: the analysis's reason, in its words
    bool overBudget = false;     // NotAnalysed: the automaton grew past its budget
    bool namingOverBudget = false;  // NotAnalysed: reading what it names took more than its budget
};

// The findings on `pattern` (a recipient pattern when `addressPattern`, else
// a section name), from its search automaton, confirmed on its compiled
// form. Nothing when every text the pattern lets through goes where it names.
std::vector<ReachFinding> mailReach(const AnalysedPattern& pattern, bool addressPattern);
