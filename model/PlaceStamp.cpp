/*
 * Writes a stamp onto the board in two passes over its cells. The first clears the board's old
 * player or exit where the stamp brings one that will stay; the second places the tiles. Both go
 * through PlaceWith, which changes the palette's selection, so PlaceStamp notes the selected slot
 * first and settles it last.
 */
#include "model/PlaceStamp.h"

#include <optional>

#include "model/PlaceTile.h"

namespace kivo {

namespace {

std::optional<Cell> Find(const LevelGrid& grid, TileCode code) {
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
            if (grid.At(row, column) == code) return Cell{row, column};
    return std::nullopt;
}

bool OnBoard(Cell cell) {
    return cell.row >= LevelGrid::kFirstRow && cell.row <= LevelGrid::kLastRow && cell.column >= 0 &&
           cell.column <= LevelGrid::kLastColumn;
}

void PlaceWith(LevelGrid& grid, Palette& palette, int slot, Cell cell) {
    palette.Select(slot);
    PlaceTile(grid, palette, cell.row, cell.column);
}

}  // namespace

bool CellKeeps(Cell cell, TileCode code) {
    if (!OnBoard(cell) || cell.row == LevelGrid::kFirstRow) return false;
    if (cell.column == 0 || cell.column == LevelGrid::kLastColumn) return code == kWall;
    return cell.row != LevelGrid::kLastRow || code == kWall || code == kExit;
}

void PlaceStamp(LevelGrid& grid, Palette& palette, const Stamp& stamp, Cell at) {
    const std::optional<int> held = palette.SelectedSlot();
    const auto landing = [&](int row, int column) { return Cell{at.row + row, at.column + column}; };
    for (int row = 0; row < stamp.Rows(); ++row)
        for (int column = 0; column < stamp.Columns(); ++column) {
            const TileCode code = stamp.At(row, column);
            // A player landing in the bottom row becomes wall, so CellKeeps is false for it and
            // the board's old player stays.
            if ((code != kPlayer && code != kExit) || !CellKeeps(landing(row, column), code)) continue;
            // With none left on the board, PlaceTile turns that tile's slot on again, ready for
            // the second pass.
            if (const std::optional<Cell> old = Find(grid, code)) PlaceWith(grid, palette, kBlankSlot, *old);
        }
    for (int row = 0; row < stamp.Rows(); ++row)
        for (int column = 0; column < stamp.Columns(); ++column) {
            const Cell cell = landing(row, column);
            // The dereference relies on Stamp's constructor, which refuses codes outside the
            // catalogue that SlotOf searches.
            const int slot = *SlotOf(stamp.At(row, column));
            // PlaceTile throws for the top row and for rows off the board.
            if (!OnBoard(cell) || cell.row == LevelGrid::kFirstRow || !SlotInfo(slot).enabledAtStart) continue;
            PlaceWith(grid, palette, slot, cell);
        }
    if (held && palette.Enabled(*held))
        palette.Select(*held);
    else
        palette.Select(kBlankSlot);
}

}  // namespace kivo
