// The texts whose mail goes somewhere a pattern does not name, as automata to
// intersect with the pattern's search automaton: recipient entries with an
// address outside the named domains, and sender texts holding a mailbox that a
// section pattern does not name.
#pragma once

#include <set>
#include <string>

#include "byte_automaton.h"

// Entries (one line of a recipient field: no line feed, no carriage return at
// the end) with an '@' whose domain is not empty and is neither one of
// `domains` nor a subdomain of one, ASCII case ignored (and a dot at its end,
// the root's, changes nothing). The domain runs from
// the '@' to the first addressBoundaryBytes() byte or the end.
ByteAutomaton uncoveredEntries(const std::set<std::string>& domains);

// Sender texts (no NUL byte) holding a mailbox, the local part before an '@'
// back to a boundary byte, an '@' or the start, and the domain after it as
// above, that is none of `mailboxes` (where one is written "local@.domain",
// the local part at that domain or a subdomain) and whose domain is not
// covered by `domains`. ASCII case ignored throughout.
ByteAutomaton uncoveredSenders(const std::set<std::string>& mailboxes, const std::set<std::string>& domains);

// Texts of printable bytes, blanks, commas and angle brackets, in which every
// '@' stands between two ASCII letters or digits and no two '@' stand in one
// address: the examples read like addresses when one of these is among them.
ByteAutomaton addressLikeTexts();
