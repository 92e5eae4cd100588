#pragma once
// What placing a stamp does to the board and the palette: each of its cells placed as a click with
// that tile would be, so every placement rule holds for the whole of it.

#include "model/Cell.h"
#include "model/LevelGrid.h"
#include "model/Palette.h"
#include "model/Stamp.h"

namespace kivo {

// Whether a click with `code` at the cell leaves that code there: the top row takes nothing, the
// side columns stay wall and the bottom row keeps only wall or the exit.
bool CellKeeps(Cell cell, TileCode code);

// The stamp with its top left cell at `at`; the part beyond the board's edges is left out. Its
// cells are placed row by row with PlaceTile, the stamp's tile in the hand, so the side walls and
// the bottom row stay as the rules keep them. A player or an exit of the stamp that stays where it
// lands moves the one on the board: that cell gets the empty cell first, as lifting it does. A
// code that no slot ever offers (the second enemy kind) leaves the cell under it as it is. The
// slot in the hand stays selected, unless the stamp turned it off by placing the player or the
// exit; then the empty cell is, as after such a click (StampPlacement, model_stamp_test.cpp).
void PlaceStamp(LevelGrid& grid, Palette& palette, const Stamp& stamp, Cell at);

}  // namespace kivo
