/*
 * Builds rectangles of tile codes and their mirrored or turned copies. Each transform reads the
 * cells through At in the order the new stamp needs, passes every code through Face with the table
 * for that move, and hands the list to the constructor, so a result meets the same checks as any
 * other stamp. CopyRegion fills its list from the board, row by row as the constructor expects.
 */
#include "model/Stamp.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace kivo {

namespace {

// The enemy codes of one kind, up, down, left and right.
constexpr TileCode kEnemyKinds[] = {50, 60};
// The order is that of the codes within a kind, since Face uses a facing as the offset from the
// kind's first code.
enum Facing { kUp, kDown, kLeft, kRight };

// The code facing `to` where `code` faces `from`, for each facing `map` sends elsewhere.
TileCode Face(TileCode code, const Facing (&map)[4]) {
    // With kLeftRight, 52 has offset 2, the table gives kRight, which is 3, and the result is 53.
    // Codes outside both groups of four come back unchanged.
    for (const TileCode first : kEnemyKinds)
        if (code >= first && code < first + 4) return first + map[code - first];
    return code;
}

constexpr Facing kLeftRight[4] = {kUp, kDown, kRight, kLeft};
constexpr Facing kUpDown[4] = {kDown, kUp, kLeft, kRight};
constexpr Facing kClockwise[4] = {kRight, kLeft, kUp, kDown};

}  // namespace

Stamp::Stamp(int rows, int columns, std::vector<TileCode> codes)
    : rows_(rows), columns_(columns), codes_(std::move(codes)) {
    // Tested before the product below, so that a negative count is not cast to a huge size. The
    // later checks read codes_, as the parameter has been moved from.
    if (rows < 1 || rows > LevelGrid::kRows || columns < 1 || columns > LevelGrid::kColumns)
        throw std::invalid_argument("a stamp of " + std::to_string(rows) + " by " + std::to_string(columns));
    if (codes_.size() != static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns))
        throw std::invalid_argument("a stamp's codes do not fill its rows");
    if (std::any_of(codes_.begin(), codes_.end(), [](TileCode code) { return !PictureName(code); }))
        throw std::invalid_argument("a stamp holds a code outside the catalogue");
    if (std::count(codes_.begin(), codes_.end(), kPlayer) > 1 || std::count(codes_.begin(), codes_.end(), kExit) > 1)
        throw std::invalid_argument("a stamp holds more than one player or exit");
}

TileCode Stamp::At(int row, int column) const {
    if (row < 0 || row >= rows_ || column < 0 || column >= columns_)
        throw std::out_of_range("no cell " + std::to_string(row) + "," + std::to_string(column) + " in the stamp");
    // With 3 columns, row 1, column 2 is index 5.
    return codes_[static_cast<std::size_t>(row * columns_ + column)];
}

Stamp Stamp::FlippedLeftRight() const {
    std::vector<TileCode> codes;
    for (int row = 0; row < rows_; ++row)
        for (int column = columns_ - 1; column >= 0; --column) codes.push_back(Face(At(row, column), kLeftRight));
    return {rows_, columns_, std::move(codes)};
}

Stamp Stamp::FlippedUpDown() const {
    std::vector<TileCode> codes;
    for (int row = rows_ - 1; row >= 0; --row)
        for (int column = 0; column < columns_; ++column) codes.push_back(Face(At(row, column), kUpDown));
    return {rows_, columns_, std::move(codes)};
}

// Clockwise: the new first row is the old first column read from the bottom up.
Stamp Stamp::Turned() const {
    if (!CanTurn()) return *this;
    std::vector<TileCode> codes;
    // Rows a b c and d e f become d a, e b and f c: 2 by 3 turns into 3 by 2.
    for (int column = 0; column < columns_; ++column)
        for (int row = rows_ - 1; row >= 0; --row) codes.push_back(Face(At(row, column), kClockwise));
    return {columns_, rows_, std::move(codes)};
}

// Corners 5,2 and 3,9 give 3,2 here and 5,9 from BottomRight.
Cell TopLeft(Cell corner, Cell opposite) {
    return {std::min(corner.row, opposite.row), std::min(corner.column, opposite.column)};
}

Cell BottomRight(Cell corner, Cell opposite) {
    return {std::max(corner.row, opposite.row), std::max(corner.column, opposite.column)};
}

Stamp CopyRegion(const LevelGrid& grid, Cell corner, Cell opposite) {
    const Cell first = TopLeft(corner, opposite), last = BottomRight(corner, opposite);
    grid.At(first.row, first.column);  // range checks before anything is copied
    grid.At(last.row, last.column);
    std::vector<TileCode> codes;
    for (int row = first.row; row <= last.row; ++row)
        for (int column = first.column; column <= last.column; ++column) codes.push_back(grid.At(row, column));
    // Both ends count, so rows 3 to 5 give 3, and one cell given as both corners makes a 1 by 1
    // stamp.
    return {last.row - first.row + 1, last.column - first.column + 1, std::move(codes)};
}

}  // namespace kivo
