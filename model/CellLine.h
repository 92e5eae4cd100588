#pragma once
// The cells a straight pointer move crosses, so that a fast drag leaves no gaps.

#include <vector>

#include "Cell.h"

namespace kivo {

// Every cell on the straight line from `from` to `to`, both included, in order: a Bresenham walk
// over cells, one cell per step along the longer axis.
std::vector<Cell> CellsOnLine(Cell from, Cell to);

}  // namespace kivo
