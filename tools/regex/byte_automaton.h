// A deterministic finite automaton over all 256 byte values: the set of
// texts that the lint reasons about (what a pattern's search finds, which
// entries send mail elsewhere, ...). Built from small pieces, combined by
// the usual set operations, and asked for emptiness and a shortest member.
// Every construction stops at a fixed number of states. The table holds one
// column per class of bytes that every state treats alike, not 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "byte_classes.h"
#include "byte_set.h"

// Most states one automaton may have; a construction that would need more
// throws AutomatonOverBudget. Large enough for every pattern an office
// writes (a few hundred states at most), small enough that the lint of a
// long configuration stays interactive.
constexpr std::size_t AUTOMATON_STATE_BUDGET = 20000;

class AutomatonOverBudget : public std::runtime_error {
public:
    AutomatonOverBudget();
};

class ByteAutomaton {
public:
    using State = std::uint32_t;

    // No text at all.
    ByteAutomaton();

    static ByteAutomaton nothing();
    static ByteAutomaton emptyText();                   // just ""
    static ByteAutomaton anyText();                     // every text
    static ByteAutomaton oneByte(const ByteSet& bytes);  // every one-byte text in `bytes`
    static ByteAutomaton literal(const std::string& text);

    // The usual operations; each result is minimal.
    static ByteAutomaton concat(const ByteAutomaton& first, const ByteAutomaton& second);
    static ByteAutomaton star(const ByteAutomaton& body);
    static ByteAutomaton unite(const ByteAutomaton& a, const ByteAutomaton& b);
    static ByteAutomaton intersect(const ByteAutomaton& a, const ByteAutomaton& b);
    static ByteAutomaton complement(const ByteAutomaton& a);
    static ByteAutomaton minus(const ByteAutomaton& a, const ByteAutomaton& b);
    // Texts of `a` that have at most `length` bytes.
    static ByteAutomaton upToLength(const ByteAutomaton& a, std::size_t length);

    bool isEmpty() const;
    // True when some text is in both; cheaper than intersect(a, b).isEmpty().
    static bool intersects(const ByteAutomaton& a, const ByteAutomaton& b);
    bool accepts(const std::string& text) const;

    // A member with the fewest bytes; among those the most readable, byte by
    // byte: lower-case letters, digits, '.', '-', then the other printable
    // ASCII bytes, then the rest. Nothing when the automaton is empty.
    std::optional<std::string> shortestMember() const;
    // The same for the texts that lead from `from` to acceptance: the
    // shortest way to finish a text that left the automaton in `from`.
    std::optional<std::string> shortestMemberFrom(State from) const;

    // The raw table, for analyses that walk the automaton.
    std::size_t stateCount() const { return accepting_.size(); }
    State start() const { return 0; }
    State next(State state, unsigned char byte) const { return table_[state * classes_.count + classes_.classOf[byte]]; }
    bool isAccepting(State state) const { return accepting_[state] != 0; }
    // Two bytes are in one class exactly when every state sends them to the
    // same state: a walk needs one step per class.
    const ByteClasses& byteClasses() const { return classes_; }
    State nextInClass(State state, std::size_t byteClass) const { return table_[state * classes_.count + byteClass]; }

    // Builds from a raw table: state 0 starts, `table` has 256 entries per
    // state. Minimises the result; equal sets come out as equal tables.
    static ByteAutomaton fromTable(std::vector<State> table, std::vector<char> accepting);
    // The same from a table of `classes.count` entries per state, one for
    // each class of bytes.
    static ByteAutomaton fromClassTable(const ByteClasses& classes, std::vector<State> table, std::vector<char> accepting);

private:
    ByteClasses classes_;
    std::vector<State> table_;  // classes_.count entries per state
    std::vector<char> accepting_;
};

// The order in which shortestMember prefers bytes: position 0 is the most
// readable byte ('a').
const std::vector<unsigned char>& readableByteOrder();

// Each class of `classes` with its most readable byte, the most readable first.
std::vector<std::pair<std::size_t, unsigned char>> classesByReadability(const ByteClasses& classes);
