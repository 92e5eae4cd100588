#pragma once
// The cells a straight pointer move crosses, so that a fast drag leaves no gaps, and the straight
// line of cells between two cells that a Ctrl+drag draws.

#include <vector>

#include "model/Cell.h"

namespace kivo {

// A pointer position over the board in whole units, kUnitsPerCell to a cell's side: x from the
// left edge of column 0, y from the top edge of row 1. Whole numbers keep a move that runs exactly
// through a grid corner exact, which floating point would round to one side or the other.
struct BoardPoint {
    int x;
    int y;
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};
inline constexpr int kUnitsPerCell = 240;

// The cell a position lies in. A position on a grid line lies in the cell below or right of it,
// as the board reports the cell under the pointer. Positions off the board give cells off it.
Cell CellOf(BoardPoint point);
BoardPoint CentreOf(Cell cell);

// Every cell the straight segment from `from` to `to` passes through, in order from the cell of
// `from` to the cell of `to`: one column further each time it crosses a vertical grid line, one
// row at each horizontal one. Where it crosses both at once, exactly through a corner, it steps
// diagonally: the two cells beside the corner, which the segment only touches at that point, are
// not taken, whichever way it goes. A segment along a grid line takes the cells below or right
// of it, as each of its positions does.
std::vector<Cell> CellsOnSegment(BoardPoint from, BoardPoint to);

// Bresenham's line of cells from `from` to `to`, both included, in that order: one cell for each
// step along the longer of the two distances (rows or columns), the other coordinate the one
// nearest to the exact line through the two cells' middles, a tie going toward `to`. A row, a
// column or a 45 degree diagonal is exactly that row, column or diagonal.
std::vector<Cell> CellsOnLine(Cell from, Cell to);

}  // namespace kivo
