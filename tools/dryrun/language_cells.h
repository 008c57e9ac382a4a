// How many classes of texts the verdict model may split the entries or the
// senders into before the analysis gives up on the question, and the error
// that says so.
#pragma once

#include <cstddef>
#include <stdexcept>

// Most classes one split may hold, unless the caller names a budget of its
// own.
constexpr std::size_t CELL_BUDGET = 1024;

class CellsOverBudget : public std::runtime_error {
public:
    explicit CellsOverBudget(std::size_t budget);
};
