#pragma once
// The level as the game reads it: a Lua `level` table of the board's codes, then whether an enemy
// is present and how many balls there are.

#include <string>
#include "leveltext/TextOutput.h"

#include "model/LevelGrid.h"
#include "model/Stamp.h"

namespace kivo {

// Writes the whole level text; neither opens nor closes the output.
void WriteLevelText(const LevelGrid& grid, TextOutput& out);

// A region's rows as the level table writes its rows, "  {0,2,2},", each with a comma and an LF
// (the system's clipboard makes that its own line end), so they can be pasted into a level's table
// and read back by ReadRowsText.
std::string RowsText(const Stamp& stamp);

}  // namespace kivo
