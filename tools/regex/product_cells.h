// Texts split into cells by many languages at once: one breadth-first walk
// over the product of their automata, in which a tuple holds only the
// automata still in play, so that languages that part after a few bytes (one
// mailbox per section, one partner domain per rule) cost about their own
// size and overlapping ones cost only where they overlap. A cell is the set
// of texts that lie inside exactly the same languages; each comes with its
// most readable shortest member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_automaton.h"
#include "byte_set.h"

// Most tuples one walk may visit before it gives up (AutomatonOverBudget).
constexpr std::size_t PRODUCT_TUPLE_BUDGET = 400000;

struct ProductCell {
    std::vector<std::uint32_t> in;  // the indices of the languages that hold the cell, ascending
    std::string example;            // its most readable member (below)
    // How readable the example is, to weigh it against those of other
    // cells: its tier, then its rank (smaller: shorter, or as long and more
    // readable).
    std::size_t tier = 0;
    std::size_t rank = 0;
};

// The cells of the texts over `bytes` (every text whose bytes all lie in
// `bytes`, the empty one included) split by `languages`: the cells inside the first language come before those
// outside it, then likewise by the second, and so on. An example is
// taken from the best tier that the cell reaches: tier 0 is the texts inside
// every language of `preferences`, tier 1 inside all but the last, and so on
// down to every text of the cell; within a tier the shortest, then the most
// readable byte by byte (ByteAutomaton::shortestMember's order).
std::vector<ProductCell> productCells(const std::vector<const ByteAutomaton*>& languages, const ByteSet& bytes,
                                      const std::vector<const ByteAutomaton*>& preferences = {});
