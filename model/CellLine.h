#pragma once
// The cells a straight pointer move crosses, so that a fast drag leaves no gaps.

#include <vector>

#include "Cell.h"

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

}  // namespace kivo
