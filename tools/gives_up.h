// The lint's finding for a rule pattern whose search the pattern library
// gives up on for some entry of realistic length (up to 254 bytes): the
// plug-in then refuses the send before the rules after it are tried. The
// entry is built from the pattern's ambiguity (a place its automaton can
// leave and come back to in two ways over the same text, so that backtracking
// doubles its work with every repetition) and confirmed with the engine.
#pragma once

#include <optional>
#include <string>

#include "encoding.h"
#include "pattern.h"

// The longest entry the lint tries.
constexpr std::size_t GIVES_UP_ENTRY_LIMIT = 254;

// The message with a confirmed entry and a rewrite hint, or nothing.
std::optional<std::string> givesUp(const std::string& source, const Pattern& compiled, OutputEncoding encoding);

// The entry alone (for tests): one the engine gives up on, or nothing.
std::optional<std::string> givesUpEntry(const std::string& source, const Pattern& compiled);
