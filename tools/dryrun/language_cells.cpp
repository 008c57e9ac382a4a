// The split, language by language: a cell that lies wholly on one side is
// kept as it is (two cheap walks tell), only a cell that straddles the
// language is cut in two.
#include "language_cells.h"

#include <string>

CellsOverBudget::CellsOverBudget()
    : std::runtime_error("the texts split into more than " + std::to_string(CELL_BUDGET) + " classes")
{
}

std::vector<TextCell> splitIntoCells(const ByteAutomaton& universe, const std::vector<const ByteAutomaton*>& languages)
{
    std::vector<TextCell> cells;
    if (!universe.isEmpty()) cells.push_back(TextCell{universe, {}});
    for (const ByteAutomaton* language : languages) {
        const ByteAutomaton outside = ByteAutomaton::complement(*language);
        std::vector<TextCell> next;
        next.reserve(cells.size());
        for (TextCell& cell : cells) {
            const bool someIn = ByteAutomaton::intersects(cell.texts, *language);
            const bool someOut = someIn && ByteAutomaton::intersects(cell.texts, outside);
            if (!someIn || !someOut) {
                cell.in.push_back(someIn ? 1 : 0);
                next.push_back(std::move(cell));
                continue;
            }
            TextCell inside{ByteAutomaton::intersect(cell.texts, *language), cell.in};
            inside.in.push_back(1);
            cell.texts = ByteAutomaton::intersect(cell.texts, outside);
            cell.in.push_back(0);
            next.push_back(std::move(inside));
            next.push_back(std::move(cell));
            if (next.size() > CELL_BUDGET) throw CellsOverBudget();
        }
        cells = std::move(next);
    }
    return cells;
}
