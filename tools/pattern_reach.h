// How far a pattern reaches past what its writer named: findings that come
// with an entry or sender text the pattern lets through, found by trying
// made-up texts with the engine itself.
#pragma once

#include <string>
#include <vector>

#include "encoding.h"
#include "pattern.h"

// Texts of this length and longer are no sender line that anybody has; a
// section name that selects one can be selected by a long display name that
// the plug-in cut short.
constexpr std::size_t LONG_SENDER_BYTES = 256;

// The findings about `pattern` (a recipient pattern when `addressPattern`,
// else a section name), at most one kind of them, the worst first:
// - it lets through a made-up address of a domain that it does not name (an
//   empty alternative, or a pattern that matches the empty text, does);
// - a top-level alternative that does not start with ^ or does not end with
//   $, one message for each, with a text it lets through;
// - for a section name: it selects sender texts of LONG_SENDER_BYTES or more.
// `compiled` is the pattern's compiled form.
std::vector<std::string> reachHints(const std::string& pattern, const Pattern& compiled, bool addressPattern,
                                    OutputEncoding encoding);

// The same for a pattern that is compiled here; nothing for one that does
// not compile.
std::vector<std::string> reachHints(const std::string& pattern, bool addressPattern, OutputEncoding encoding);
