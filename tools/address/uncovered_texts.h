// The texts whose mail goes somewhere a pattern does not name, as automata to
// intersect with the pattern's search automaton: recipient entries with an
// address outside the named places, and sender texts holding a mailbox that
// a section pattern does not name.
#pragma once

#include <set>
#include <string>

#include "byte_automaton.h"

// In both: every '@' starts an address. Its domain begins after any blanks
// and "(...)" comments (without '(' or '@' inside) that follow the '@', and runs to the next
// addressBoundaryBytes() byte or the end; an empty one counts for nothing.
// A domain is covered by a named domain when that domain is the registrable
// domain it belongs to: the named domain itself or a name below it, ASCII
// case ignored, with or without the root's dot at its end, unless a rule of
// the list of public suffixes makes a name between them a suffix (under
// "kobe.jp", "evil.chuo.kobe.jp" belongs to someone else). A domain holding
// an '@' of its own is covered only as a name below a named one. An address
// literal is covered by a named network ("[192.168.10.", any rest up to its
// closing ']') or address ("[192.168.1.1]").

// Entries (one line of a recipient field: no line feed; a carriage return
// at the end stays) with an address whose domain is not covered by
// `domains` or `networks`.
ByteAutomaton uncoveredEntries(const std::set<std::string>& domains, const std::set<std::string>& networks = {});

// Sender texts (no NUL byte) holding a mailbox, the local part before an '@'
// back to a boundary byte, an '@' or the start, and the domain after it, that
// none of `mailboxes` ("local@domain", the domain registrable) covers: the
// same local part, ASCII case ignored, at a domain that one covers.
ByteAutomaton uncoveredSenders(const std::set<std::string>& mailboxes);

// Texts of printable bytes, blanks, commas and angle brackets, in which every
// '@' stands between two ASCII letters or digits and no two '@' stand in one
// address: the examples read like addresses when one of these is among them.
const ByteAutomaton& addressLikeTexts();
