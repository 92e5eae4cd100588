#pragma once
// What a click on a board cell does to the board and the palette.

#include "model/LevelGrid.h"
#include "model/Palette.h"

namespace kivo {

// For a click on rows 2 to 12 (row 1 has no click action): put the selected slot's tile into the
// cell, keep the side walls, allow only wall or exit in the bottom row, and switch the player and
// exit slots so that at most one of each can be placed.
void PlaceTile(LevelGrid& grid, Palette& palette, int row, int column);

}  // namespace kivo
