// Short texts read off a pattern's tree, for building a text that walks a
// chosen part of the pattern: what leads up to a node from the start, and
// what one round of a repeat takes. Each byte step takes its most readable
// byte, so that a text built from them reads like an entry.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "regex_node.h"

// A shortest text `node` takes; nothing when it takes none (an empty byte
// set, (*FAIL)) or holds a construct the tree does not model.
std::optional<std::string> shortestNodeText(const RegexNode& node);

// A shortest text of at least one byte that `node` takes; nothing when it
// takes none.
std::optional<std::string> shortestRoundText(const RegexNode& node);

// A shortest text that the steps written before `target` in `root` take on
// the way to it (one round of each repeat around it, the alternative that
// holds it); nothing when `target` is not in `root` or a step before it
// takes no text.
std::optional<std::string> textLeadingTo(const RegexNode& root, const RegexNode& target);

// `pump` written `count` times.
std::string repeatedText(const std::string& pump, std::size_t count);
