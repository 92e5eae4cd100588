/*
 * Answers questions about a whole board. The player and exit checks ask the grid itself; the enemy
 * check and ball count walk the cells with a visitor, which returns false to stop.
 */
#include "model/BoardQueries.h"

namespace kivo {

namespace {
// Column by column, top to bottom within a column.
template <typename Visit>
void ForEachCell(const LevelGrid& grid, Visit visit) {
    for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
        for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
            if (!visit(grid.At(row, column))) return;
}

template <typename Match>
bool AnyCell(const LevelGrid& grid, Match match) {
    bool found = false;
    // Returning the negated match ends the walk at the first hit, so found stays true.
    ForEachCell(grid, [&](TileCode code) { return !(found = match(code)); });
    return found;
}
}  // namespace

bool HasPlayer(const LevelGrid& grid) { return grid.Holds(kPlayer); }

bool HasExit(const LevelGrid& grid) { return grid.Holds(kExit); }

bool HasEnemy(const LevelGrid& grid) {
    return AnyCell(grid, [](TileCode code) { return code >= kFirstEnemy; });
}

std::int16_t CountBalls(const LevelGrid& grid) {
    std::int16_t balls = 0;
    // Visits all 12 by 18 cells, so the count is at most 216.
    ForEachCell(grid, [&](TileCode code) {
        if (code == kBall) ++balls;
        return true;
    });
    return balls;
}

}  // namespace kivo
