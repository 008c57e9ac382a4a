// What a pattern names as the place its mail may go, read from its search
// automaton at the owner's level: the registrable domains (a public suffix
// and one label) that its domains can end in where that set is finite, the
// networks its address literals fix, and for sender patterns the mailboxes
// (a local part at a registrable domain) where the local part is finite.
#pragma once

#include <set>
#include <string>

#include "byte_automaton.h"
#include "regex_node.h"

struct NamedPlaces {
    // Registrable domains, ASCII letters in lower case, as the pattern writes
    // them (a Japanese label in Shift_JIS): mail to one of them or to a
    // subdomain that the list of public suffixes does not give to someone
    // else goes where the pattern's writer meant.
    std::set<std::string> domains;
    // Address literals: "[192.168.10." for the network its leading octets
    // fix, "[192.168.1.1]" for one address.
    std::set<std::string> networks;
    // Sender patterns: "local@domain", the local part read as finite, the
    // domain registrable; and the registrable domains at which the pattern
    // leaves the local part open (it selects other people's mailboxes there).
    std::set<std::string> mailboxes;
    std::set<std::string> openLocalDomains;
    // Domain-like literal texts of the pattern, for choosing a readable example.
    std::set<std::string> mentioned;
    // The reading stopped at NAMING_STEP_BUDGET steps: what it names is not known.
    bool overBudget = false;
};

// Most steps the backward reading of one pattern's domains may take, and
// most places it may name; past them the pattern is not analysed.
constexpr std::size_t NAMING_STEP_BUDGET = 200000;
constexpr std::size_t NAMED_PLACES_BUDGET = 4096;


// `texts` is the pattern's search automaton, `root` its tree (for the
// mentioned texts); `senders` reads mailboxes too.
NamedPlaces namedPlaces(const ByteAutomaton& texts, const RegexNode& root, bool senders);
