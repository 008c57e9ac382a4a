// Where a pattern's search succeeds, as an automaton: the texts (recipient
// entries, sender texts) in which the plug-in's search (searchPattern, with
// its flags and the traits compiled in) finds the pattern. Exact for the
// regular part of the syntax; for the rest the caller learns why not, and
// gets a wider automaton whose members it must try on the engine.
#pragma once

#include <string>

#include "byte_automaton.h"
#include "regex_node.h"

struct SearchAutomaton {
    // True when `texts` holds exactly the texts in which the search finds
    // the pattern.
    bool analysed = false;
    // When not analysed: why, in words for an administrator (the construct
    // the analysis does not model, "the pattern does not compile", or that
    // the automaton would exceed AUTOMATON_STATE_BUDGET states).
    std::string whyNot;
    bool overBudget = false;
    // When not analysed but the pattern compiles and fits the budget: a
    // superset of the texts in which the search finds the pattern, built
    // with every construct the analysis does not model replaced by one that
    // can only find more (a lookaround dropped, a back-reference read as
    // any text, an atomic group read as a plain one). Only members that the
    // engine confirms may be shown as examples.
    bool widened = false;
    ByteAutomaton texts;
};

// The search automaton of the pattern read into `tree` (a pattern the
// library refuses gives one not analysed, that says so).
SearchAutomaton buildSearchAutomaton(const PatternTree& tree);
