// What a pattern names as the place its mail may go: the domains it writes
// out at the end of an address's domain part, and for sender patterns the
// whole mailboxes it writes out. Read from the pattern tree with alternatives
// and optional parts expanded; a public suffix names nothing.
#pragma once

#include <set>
#include <string>

#include "regex_tree.h"

struct NamedPlaces {
    // Lower-case ASCII domains: mail to one of them or to a subdomain of one
    // goes where the pattern's writer meant.
    std::set<std::string> domains;
    // Lower-case "local@domain" written out whole (`^taro@example\.com$`;
    // "local@.domain" where more may stand before the domain, as in
    // `^taro@[a-z]+\.example\.com$`: then its subdomains are meant too),
    // and the domains named for any local part (`^[^@\s]+@example\.com$`):
    // what a sender pattern means to select.
    std::set<std::string> mailboxes;
    std::set<std::string> anyLocalDomains;
    // Domain-like literal texts of the pattern that name nothing above (no
    // '@' before them, or a public suffix), for choosing a readable example.
    std::set<std::string> mentioned;
};

// The bytes that end the domain after an '@' (and the local part before it):
// blanks (those of \s) and , ; < > " ( ).
const ByteSet& addressBoundaryBytes();

NamedPlaces namedPlaces(const RegexNode& root);
