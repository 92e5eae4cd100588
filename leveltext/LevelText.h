#pragma once
// The level as the game reads it: a Lua `level` table of the board's codes, then whether an enemy
// is present and how many balls there are.

#include "leveltext/TextOutput.h"
#include "model/LevelGrid.h"

namespace kivo {

// Writes the whole level text; neither opens nor closes the output.
void WriteLevelText(const LevelGrid& grid, TextOutput& out);

}  // namespace kivo
