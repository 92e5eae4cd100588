#pragma once
// What a click on a board cell does to the board and the palette.

#include <string_view>
#include <vector>

#include "model/LevelGrid.h"
#include "model/Palette.h"

namespace kivo {

struct PaletteChange {
    enum class Kind { Enable, Disable, ClearSelected, Select };
    Kind kind;
    int slot;
    friend bool operator==(const PaletteChange&, const PaletteChange&) = default;
};

struct PlacementResult {
    int row;
    int column;
    TileCode code;                       // the clicked cell's final code
    std::string_view picture;            // the picture that cell shows now
    std::vector<PaletteChange> changes;  // palette changes in the order they were made
};

// For a click on rows 2 to 12 (row 1 has no click action): put the selected slot's tile into the
// cell, keep the side walls, allow only wall or exit in the bottom row, and switch the player and
// exit slots so that at most one of each can be placed.
PlacementResult PlaceTile(LevelGrid& grid, Palette& palette, int row, int column);

}  // namespace kivo
