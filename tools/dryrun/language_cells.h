// Texts split into cells by a list of languages: within a cell every text
// lies inside the same languages, so one member stands for the whole cell.
// The entries of a field and the sender texts are split this way, and the
// cells are what a send's verdict depends on.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "byte_automaton.h"

// Most cells one split may hold before the analysis gives up on it, unless
// the caller names a budget of its own.
constexpr std::size_t CELL_BUDGET = 1024;

class CellsOverBudget : public std::runtime_error {
public:
    explicit CellsOverBudget(std::size_t budget);
};

struct TextCell {
    ByteAutomaton texts;     // never empty
    std::vector<char> in;    // in[k]: the cell lies inside languages[k]
};

// Splits `universe` by `languages`, dropping empty cells. Throws
// CellsOverBudget past `budget` cells, AutomatonOverBudget when one cell
// grows past the automaton's budget.
std::vector<TextCell> splitIntoCells(const ByteAutomaton& universe, const std::vector<const ByteAutomaton*>& languages,
                                     std::size_t budget = CELL_BUDGET);
