#pragma once
// A rectangle of tile codes lifted off the board or read from text, to be placed again as a whole,
// flipped or turned first if wanted.

#include <vector>

#include "model/Cell.h"
#include "model/LevelGrid.h"
#include "model/TileCode.h"

namespace kivo {

class Stamp {
public:
    // `codes` row by row, top to bottom. Throws std::invalid_argument unless it has 1 to 12 rows of
    // 1 to 18 codes each, every code one of the catalogue's, with at most one player and one exit,
    // as a level may hold (Stamps, model_stamp_test.cpp).
    Stamp(int rows, int columns, std::vector<TileCode> codes);

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // From 0 at the top left; anything outside throws std::out_of_range.
    TileCode At(int row, int column) const;

    // Left to right mirrored (X), top to bottom mirrored (Y), and a quarter turn clockwise (Z): an
    // enemy faces the way its mirror image or its turned picture would, so the pattern moves as it did.
    Stamp FlippedLeftRight() const;
    Stamp FlippedUpDown() const;
    Stamp Turned() const;
    // A turn that would give more rows than the board has is not made.
    bool CanTurn() const { return columns_ <= LevelGrid::kRows; }

    friend bool operator==(const Stamp&, const Stamp&) = default;

private:
    int rows_, columns_;
    std::vector<TileCode> codes_;
};

// The codes of every cell between two corners of the board, in any order of the corners; throws
// std::out_of_range when a corner is off the board.
Stamp CopyRegion(const LevelGrid& grid, Cell corner, Cell opposite);

// The top left and bottom right of the rectangle two corners span.
Cell TopLeft(Cell corner, Cell opposite);
Cell BottomRight(Cell corner, Cell opposite);

}  // namespace kivo
