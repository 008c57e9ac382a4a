// A search automaton read as texts of addresses: for each state, whether a
// domain or a local part can start or end there, the bytes that lead into
// it, and whether the labels or local parts that end there are finitely many.
// The naming of domains and mailboxes (named_domains.cpp) walks it backwards.
#pragma once

#include <cstddef>
#include <vector>

#include "byte_automaton.h"

// The bytes that end the domain after an '@' (and the local part before it):
// blanks (those of \s) and , ; < > " ( ).
const ByteSet& addressBoundaryBytes();

// Most states the walks after the '@'s of one automaton may visit in all.
constexpr std::size_t ADDRESS_GRAPH_STEP_BUDGET = 200000;

// Thrown by the constructor when the walks pass ADDRESS_GRAPH_STEP_BUDGET.
struct AddressGraphOverBudget {};

class AddressGraph {
public:
    using State = ByteAutomaton::State;
    struct Edge {
        State from;
        unsigned char byte;
    };

    explicit AddressGraph(const ByteAutomaton& texts);

    const ByteAutomaton& texts() const { return texts_; }
    // The bytes from a state that still leads to a found text into `s`.
    const std::vector<Edge>& into(State s) const { return into_[s]; }

    // Right after an '@' and any blanks and "(...)" comments that follow it.
    bool domainStart(State s) const { return flags_[s] & DOMAIN_START; }
    // Reached from a domain start by label bytes and dots.
    bool inDomain(State s) const { return flags_[s] & IN_DOMAIN; }
    // In a domain, the label read up to here started at a domain start or a dot.
    bool inLabel(State s) const { return flags_[s] & IN_LABEL; }
    // Right after a dot inside a domain.
    bool afterDot(State s) const { return flags_[s] & AFTER_DOT; }
    // An address may end here: the text ends, or a boundary byte follows
    // that the text before matters to (not one after which the search could
    // as well have started afresh).
    bool addressEnd(State s) const { return flags_[s] & ADDRESS_END; }
    // Every domain byte leads back here: the pattern no longer shapes what
    // follows, as after `.*` or once an unanchored pattern is found.
    bool takesEveryDomainByte(State s) const { return flags_[s] & TAKES_ALL; }
    // Infinitely many labels end here (a loop of label bytes before it).
    bool openLabel(State s) const { return flags_[s] & OPEN_LABEL; }

    // After a boundary byte or an '@', or at the start of the text.
    bool localStart(State s) const { return flags_[s] & LOCAL_START; }
    // Reached from a local start by local bytes.
    bool inLocal(State s) const { return flags_[s] & IN_LOCAL; }
    // Infinitely many local parts end here.
    bool openLocal(State s) const { return flags_[s] & OPEN_LOCAL; }
    // The states from which an '@', then blanks and comments, lead to the
    // domain start `s`.
    const std::vector<State>& beforeAt(State s) const { return beforeAt_[s]; }

private:
    enum Flag : unsigned {
        DOMAIN_START = 1u << 0,
        IN_DOMAIN = 1u << 1,
        IN_LABEL = 1u << 2,
        AFTER_DOT = 1u << 3,
        ADDRESS_END = 1u << 4,
        TAKES_ALL = 1u << 5,
        OPEN_LABEL = 1u << 6,
        LOCAL_START = 1u << 7,
        IN_LOCAL = 1u << 8,
        OPEN_LOCAL = 1u << 9,
    };

    void markLive();
    void markDomainStarts();
    std::size_t steps_ = 0;  // of the walks after the '@'s
    void markReached(unsigned from, unsigned to, bool (*byteOf)(unsigned char));
    void markOpen(unsigned region, unsigned open, bool (*byteOf)(unsigned char));
    void markEnds();
    // Calls `step` with every live state that bytes of the kind lead to from
    // `s`, and how many bytes lead there (one call per class of bytes).
    template <typename Step>
    void eachLiveNext(State s, bool (*byteOf)(unsigned char), Step step) const
    {
        for (const ClassStep& c : classSteps_) {
            if (!byteOf(c.lowest)) continue;
            const State t = texts_.nextInClass(s, c.textsClass);
            if (live_[t]) step(t, c.bytes);
        }
    }

    // The automaton's classes of bytes cut by the kinds of bytes an address
    // tells apart: every byte of one is alike to both, and a walk takes one
    // step per class.
    struct ClassStep {
        std::size_t textsClass;  // the automaton's class
        unsigned char lowest;    // its lowest byte
        unsigned bytes;          // how many bytes it holds
    };
    std::vector<ClassStep> classSteps_;

    const ByteAutomaton& texts_;
    std::vector<char> live_;
    std::vector<unsigned> flags_;
    std::vector<std::vector<Edge>> into_;
    std::vector<std::vector<State>> beforeAt_;
};

// The bytes of the parts of an address, as the lint reads them.
bool isBoundaryByte(unsigned char byte);  // one of addressBoundaryBytes()
bool isLabelByte(unsigned char byte);   // in a domain's label: no boundary, '@', '.', '[' or ']'
bool isDomainByte(unsigned char byte);  // a label byte or a dot
bool isLocalByte(unsigned char byte);   // in a local part: no boundary or '@'
bool isBlankByte(unsigned char byte);   // those of \s
