#include "model/PlaceTile.h"

#include <stdexcept>
#include <string>

namespace kivo {

namespace {
// Once the only one of a tile has been placed its slot gives up; while none is left it is offered
// again. The board is searched only when that can change the slot: a slot that is on stays on.
void SwitchUniqueSlot(Palette& palette, const LevelGrid& grid, TileCode code, bool justPlaced, int slot) {
    if (justPlaced) {
        palette.SetEnabled(slot, false);
        palette.ClearSelected(slot);
        palette.Select(kBlankSlot);
    } else if (!palette.Enabled(slot) && !grid.Holds(code)) {
        palette.SetEnabled(slot, true);
    }
}
}  // namespace

void PlaceTile(LevelGrid& grid, Palette& palette, int row, int column) {
    if (row <= LevelGrid::kFirstRow || row > LevelGrid::kLastRow)
        throw std::out_of_range("row " + std::to_string(row) + " takes no tiles");
    grid.At(row, column);  // range check of the column before anything changes

    if (const auto slot = palette.SelectedSlot()) grid.Set(row, column, palette.Code(*slot));
    grid.Set(row, 0, kWall);
    grid.Set(row, LevelGrid::kLastColumn, kWall);

    if (row == LevelGrid::kLastRow && grid.At(row, column) != kExit) grid.Set(row, column, kWall);

    const TileCode placed = grid.At(row, column);
    SwitchUniqueSlot(palette, grid, kPlayer, placed == kPlayer, kPlayerSlot);
    SwitchUniqueSlot(palette, grid, kExit, placed == kExit, kExitSlot);
}

}  // namespace kivo
