// A shortest text that several byte automata all accept, found by walking
// their product breadth first instead of building it: the lint asks this of
// every pattern, and building and minimising a product of 256 columns costs
// more than the walk.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "byte_automaton.h"

// A member of every automaton of `all` with the fewest bytes, and among those
// the most readable as ByteAutomaton::shortestMember orders bytes; nothing
// when they have no member in common. Throws AutomatonOverBudget when the
// walk meets more than AUTOMATON_STATE_BUDGET states of the product.
std::optional<std::string> shortestCommonMember(const std::vector<const ByteAutomaton*>& all);
