// Texts that a part of a pattern matches, built from the lint's reading of
// it, for the examples in the lint's messages. A built text is a candidate
// only: the caller tries it with the engine before it shows it.
#pragma once

#include <cstddef>
#include <string>

#include "pattern_syntax.h"

enum class ExampleSize {
    Short,       // the first alternative of every choice, every repeat at its least
    Unanchored,  // as Short, but of a choice the first alternative that holds no anchor, if any
    Long,        // the longest alternative, every repeat as often as reaches LONG_EXAMPLE_BYTES
};

// A repeat in a long example yields at least this many bytes where its
// bounds allow it, so an open-ended one ("*", "+", "{n,}") always does.
constexpr std::size_t LONG_EXAMPLE_BYTES = 520;

// No example grows past this: repeats of repeats multiply.
constexpr std::size_t MAX_EXAMPLE_BYTES = 1 << 16;

// Appends to `out` a text that `nodes` should match. False when the reading
// meets a part it cannot build a text for (a back-reference, say), or when
// the text would grow past MAX_EXAMPLE_BYTES.
bool buildExample(const PatternSequence& nodes, ExampleSize size, std::string& out);
