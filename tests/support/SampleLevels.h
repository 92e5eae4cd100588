#pragma once
// Levels the tests open, save and draw.
#include "model/LevelGrid.h"
#include "model/TileCode.h"

namespace kivo::testing_support {

// A level with a player, an exit and one of each other tile.
inline LevelGrid EveryTileLevel() {
    LevelGrid grid;
    int column = 1;
    for (const TileInfo& tile : kCatalogue)
        if (tile.code != kWall && tile.code != kExit) grid.Set(2 + column % 10, column, tile.code), ++column;
    grid.Set(12, 6, kExit);
    return grid;
}

}  // namespace kivo::testing_support
