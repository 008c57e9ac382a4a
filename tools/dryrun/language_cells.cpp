// The budget's error, in words for an administrator.
#include "language_cells.h"

#include <string>

CellsOverBudget::CellsOverBudget(std::size_t budget)
    : std::runtime_error("the texts split into more than " + std::to_string(budget) + " classes")
{
}
