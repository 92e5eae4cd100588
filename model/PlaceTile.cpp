#include "model/PlaceTile.h"

#include <stdexcept>
#include <string>

#include "model/BoardQueries.h"

namespace kivo {

namespace {
using Kind = PaletteChange::Kind;

void Apply(Palette& palette, std::vector<PaletteChange>& changes, PaletteChange change) {
    switch (change.kind) {
        case Kind::Enable: palette.SetEnabled(change.slot, true); break;
        case Kind::Disable: palette.SetEnabled(change.slot, false); break;
        case Kind::ClearSelected: palette.ClearSelected(change.slot); break;
        case Kind::Select: palette.Select(change.slot); break;
    }
    changes.push_back(change);
}

// Once the only one of a tile has been placed its slot gives up; while none is left it is offered again.
void SwitchUniqueSlot(Palette& palette, std::vector<PaletteChange>& changes, bool onBoard, bool justPlaced, int slot) {
    if (onBoard && justPlaced) {
        Apply(palette, changes, {Kind::Disable, slot});
        Apply(palette, changes, {Kind::ClearSelected, slot});
        Apply(palette, changes, {Kind::Select, kBlankSlot});
    } else if (!onBoard) {
        Apply(palette, changes, {Kind::Enable, slot});
    }
}
}  // namespace

PlacementResult PlaceTile(LevelGrid& grid, Palette& palette, int row, int column) {
    if (row <= LevelGrid::kFirstRow || row > LevelGrid::kLastRow)
        throw std::out_of_range("row " + std::to_string(row) + " takes no tiles");
    grid.At(row, column);  // range check of the column before anything changes

    if (const auto slot = palette.SelectedSlot()) grid.Set(row, column, palette.Code(*slot));
    grid.Set(row, 0, kWall);
    grid.Set(row, LevelGrid::kLastColumn, kWall);

    if (row == LevelGrid::kLastRow && grid.At(row, column) != kExit) grid.Set(row, column, kWall);

    PlacementResult result{row, column, grid.At(row, column), {}, {}};
    result.picture = PictureName(result.code).value_or("");
    SwitchUniqueSlot(palette, result.changes, HasPlayer(grid), result.code == kPlayer, kPlayerSlot);
    SwitchUniqueSlot(palette, result.changes, HasExit(grid), result.code == kExit, kExitSlot);
    return result;
}

}  // namespace kivo
