// The split, language by language: a cell that lies wholly on one side is
// kept as it is (two cheap walks tell), only a cell that straddles the
// language is cut in two.
#include "language_cells.h"

#include <string>

CellsOverBudget::CellsOverBudget(std::size_t budget)
    : std::runtime_error("the texts split into more than " + std::to_string(budget) + " classes")
{
}

std::vector<TextCell> splitIntoCells(const ByteAutomaton& universe, const std::vector<const ByteAutomaton*>& languages,
                                     std::size_t budget)
{
    std::vector<TextCell> cells;
    if (!universe.isEmpty()) cells.push_back(TextCell{universe, {}});
    for (const ByteAutomaton* language : languages) {
        const ByteAutomaton outside = ByteAutomaton::complement(*language);
        // Which cells the language cuts, known from walks alone, so that a
        // split past the budget is given up before any cut is built.
        std::vector<char> side(cells.size());  // 0 outside, 1 inside, 2 cut
        std::size_t total = cells.size();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const bool someIn = ByteAutomaton::intersects(cells[i].texts, *language);
            const bool someOut = someIn && ByteAutomaton::intersects(cells[i].texts, outside);
            side[i] = someIn ? (someOut ? 2 : 1) : 0;
            total += side[i] == 2;
        }
        if (total > budget) throw CellsOverBudget(budget);
        std::vector<TextCell> next;
        next.reserve(total);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            TextCell& cell = cells[i];
            if (side[i] != 2) {
                cell.in.push_back(side[i]);
                next.push_back(std::move(cell));
                continue;
            }
            TextCell inside{ByteAutomaton::intersect(cell.texts, *language), cell.in};
            inside.in.push_back(1);
            cell.texts = ByteAutomaton::intersect(cell.texts, outside);
            cell.in.push_back(0);
            next.push_back(std::move(inside));
            next.push_back(std::move(cell));
        }
        cells = std::move(next);
    }
    return cells;
}
