#include "model/CellLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "model/LevelGrid.h"

namespace kivo {

namespace {

int FloorDiv(int value, int by) { return value / by - (value % by != 0 && (value < 0) != (by < 0)); }

// The walk along one axis: the cell it is in and the distance along the axis from the start to
// the grid line where it leaves that cell. Going up the axis that is the next line; going down it
// is the cell's own first line, since a position on it still lies in the cell. The walk leaves a
// cell only towards the end's cell, so it is done once it is there.
struct Axis {
    int start, step, cell, target;
    std::int64_t Next() const {
        const int line = step > 0 ? (cell + 1) * kUnitsPerCell : cell * kUnitsPerCell;
        return std::abs(static_cast<std::int64_t>(line) - start);
    }
    bool Due() const { return cell != target; }
};

}  // namespace

Cell CellOf(BoardPoint point) {
    return {LevelGrid::kFirstRow + FloorDiv(point.y, kUnitsPerCell), FloorDiv(point.x, kUnitsPerCell)};
}

BoardPoint CentreOf(Cell cell) {
    return {cell.column * kUnitsPerCell + kUnitsPerCell / 2,
            (cell.row - LevelGrid::kFirstRow) * kUnitsPerCell + kUnitsPerCell / 2};
}

std::vector<Cell> CellsOnSegment(BoardPoint from, BoardPoint to) {
    const Cell first = CellOf(from), last = CellOf(to);
    const std::int64_t width = std::abs(to.x - from.x), height = std::abs(to.y - from.y);
    Axis x{from.x, to.x < from.x ? -1 : 1, first.column, last.column};
    Axis y{from.y, to.y < from.y ? -1 : 1, first.row - LevelGrid::kFirstRow, last.row - LevelGrid::kFirstRow};
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(std::abs(last.row - first.row) + std::abs(last.column - first.column)) + 1);
    cells.push_back(first);
    while (x.Due() || y.Due()) {
        // The axis whose next line comes first along the segment: distance over extent, compared
        // crosswise in whole numbers. Equal means a corner, both at once.
        bool stepX = x.Due(), stepY = y.Due();
        if (stepX && stepY) {
            const std::int64_t alongX = x.Next() * height, alongY = y.Next() * width;
            stepX = alongX <= alongY;
            stepY = alongY <= alongX;
        }
        if (stepX) x.cell += x.step;
        if (stepY) y.cell += y.step;
        cells.push_back({y.cell + LevelGrid::kFirstRow, x.cell});
    }
    return cells;
}

// In whole numbers: the offset across is steps * across / along, rounded half away from the start.
std::vector<Cell> CellsOnLine(Cell from, Cell to) {
    const int rows = to.row - from.row, columns = to.column - from.column;
    const int along = std::max(std::abs(rows), std::abs(columns));
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(along) + 1);
    const auto offset = [along](int distance, int step) {
        if (along == 0) return 0;
        const int size = (2 * std::abs(distance) * step + along) / (2 * along);
        return distance < 0 ? -size : size;
    };
    for (int step = 0; step <= along; ++step)
        cells.push_back({from.row + offset(rows, step), from.column + offset(columns, step)});
    return cells;
}

}  // namespace kivo
