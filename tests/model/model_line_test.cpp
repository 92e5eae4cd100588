// The cells a straight pointer move crosses: every cell the segment passes through, in order,
// with the corners and the grid lines that the board's whole-pixel positions often fall on. And
// the line of cells a Ctrl+drag draws between two cells.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <tuple>

#include "model/CellLine.h"
#include "model/LevelGrid.h"
#include "tests/support/PrintCell.h"

using namespace kivo;

namespace {

// A position in cells from the board's top left corner: At(3.5, 4.5) is the middle of row 5,
// column 3.
BoardPoint At(double column, double rowDown) {
    return {static_cast<int>(std::lround(column * kUnitsPerCell)),
            static_cast<int>(std::lround(rowDown * kUnitsPerCell))};
}

TEST(CellsOnSegment, KnownSegments) {
    const struct {
        const char* name;
        BoardPoint from, to;
        std::vector<Cell> cells;
    } cases[] = {
        {"a point", At(3.5, 4.5), At(3.5, 4.5), {{5, 3}}},
        {"within one cell", At(3.1, 4.9), At(3.9, 4.1), {{5, 3}}},
        {"along a row", At(2.5, 4.5), At(6.5, 4.5), {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
        {"up a column", At(7.5, 4.5), At(7.5, 1.5), {{5, 7}, {4, 7}, {3, 7}, {2, 7}}},
        // Bresenham gives one cell a column here, leaving out 2,2 and 3,3 that the pointer crossed.
        {"a shallow slope", At(1.2, 1.5), At(4.2, 2.9), {{2, 1}, {2, 2}, {3, 2}, {3, 3}, {3, 4}}},
        {"a steep one, back up and left", At(4.6, 5.5), At(3.4, 1.5), {{6, 4}, {5, 4}, {4, 4}, {4, 3}, {3, 3}, {2, 3}}},
        {"through corners down and right", At(1.5, 1.5), At(3.5, 3.5), {{2, 1}, {3, 2}, {4, 3}}},
        {"through corners down and left", At(3.5, 1.5), At(1.5, 3.5), {{2, 3}, {3, 2}, {4, 1}}},
        {"through corners up and left", At(3.5, 3.5), At(1.5, 1.5), {{4, 3}, {3, 2}, {2, 1}}},
        {"through corners up and right", At(1.5, 3.5), At(3.5, 1.5), {{4, 1}, {3, 2}, {2, 3}}},
        {"just past a corner", At(1.5, 1.5), At(3.5, 3.6), {{2, 1}, {3, 1}, {3, 2}, {4, 2}, {4, 3}}},
        {"along a horizontal grid line: the row below it",
         At(2.5, 4.0),
         At(5.5, 4.0),
         {{5, 2}, {5, 3}, {5, 4}, {5, 5}}},
        {"along a vertical grid line: the column right of it",
         At(3.0, 5.5),
         At(3.0, 2.5),
         {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {"starting on a line, going left", At(4.0, 4.5), At(2.5, 4.5), {{5, 4}, {5, 3}, {5, 2}}},
        {"ending on a line, going left", At(4.5, 4.5), At(3.0, 4.5), {{5, 4}, {5, 3}}},
        {"ending on a corner, going down and left", At(8.5, 4.5), At(7.0, 6.0), {{5, 8}, {6, 7}, {7, 7}}},
        {"ending on a corner, going up and left", At(8.5, 7.5), At(7.0, 6.0), {{8, 8}, {7, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellsOnSegment(c.from, c.to), c.cells);
    }
}

// Random segments over the board, against the cells of many points along each: every such cell
// is taken, none twice, each step goes to a side neighbour or, through a corner, a diagonal one.
TEST(CellsOnSegment, RandomSegmentsTakeEveryCellTheyPassThrough) {
    std::mt19937 random(77);
    std::uniform_int_distribution<int> x(0, LevelGrid::kColumns * kUnitsPerCell - 1),
        y(0, LevelGrid::kRows * kUnitsPerCell - 1);
    for (int round = 0; round < 2000; ++round) {
        BoardPoint from{x(random), y(random)}, to{x(random), y(random)};
        if (round % 4 == 0) from.x = to.x = from.x / kUnitsPerCell * kUnitsPerCell;  // along a vertical line
        if (round % 4 == 1) from.y = to.y = from.y / kUnitsPerCell * kUnitsPerCell;  // along a horizontal one
        const std::vector<Cell> cells = CellsOnSegment(from, to);
        const auto trace = [&] {
            return testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y;
        };
        ASSERT_EQ(cells.front(), CellOf(from)) << trace();
        ASSERT_EQ(cells.back(), CellOf(to)) << trace();
        std::set<std::pair<int, int>> taken;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            ASSERT_TRUE(taken.insert({cells[i].row, cells[i].column}).second) << trace() << " twice: " << cells[i];
            if (i == 0) continue;
            const int rows = std::abs(cells[i].row - cells[i - 1].row),
                      columns = std::abs(cells[i].column - cells[i - 1].column);
            ASSERT_TRUE(rows + columns == 1 || (rows == 1 && columns == 1)) << trace() << " at " << cells[i];
        }
        for (int k = 0; k <= 1000; ++k) {
            const double px = from.x + (to.x - from.x) * (k / 1000.0), py = from.y + (to.y - from.y) * (k / 1000.0);
            const auto nearLine = [](double v) {
                return std::abs(v - std::round(v / kUnitsPerCell) * kUnitsPerCell) < 1e-6;
            };
            if (nearLine(px) && nearLine(py)) continue;  // at a corner the segment takes the diagonal cell
            const Cell cell{LevelGrid::kFirstRow + static_cast<int>(std::floor(py / kUnitsPerCell)),
                            static_cast<int>(std::floor(px / kUnitsPerCell))};
            ASSERT_TRUE(taken.count({cell.row, cell.column})) << trace() << " misses " << cell;
        }
        // Nothing beside the segment: each taken cell's middle lies within half a diagonal of it.
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        for (const Cell& cell : cells) {
            if (length == 0) break;
            const BoardPoint middle = CentreOf(cell);
            const double distance =
                std::abs((to.x - from.x) * double(middle.y - from.y) - (to.y - from.y) * double(middle.x - from.x)) /
                length;
            ASSERT_LE(distance, kUnitsPerCell * std::sqrt(0.5) + 1e-6) << trace() << " takes " << cell;
        }
    }
}

TEST(CellsOnLine, KnownLines) {
    const struct {
        const char* name;
        Cell from, to;
        std::vector<Cell> cells;
    } cases[] = {
        {"one cell", {5, 5}, {5, 5}, {{5, 5}}},
        {"right along a row", {5, 3}, {5, 7}, {{5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}}},
        {"left along a row", {5, 7}, {5, 4}, {{5, 7}, {5, 6}, {5, 5}, {5, 4}}},
        {"down a column", {3, 4}, {6, 4}, {{3, 4}, {4, 4}, {5, 4}, {6, 4}}},
        {"up a column into row 1", {4, 9}, {1, 9}, {{4, 9}, {3, 9}, {2, 9}, {1, 9}}},
        {"down and right", {2, 2}, {5, 5}, {{2, 2}, {3, 3}, {4, 4}, {5, 5}}},
        {"up and left", {5, 5}, {2, 2}, {{5, 5}, {4, 4}, {3, 3}, {2, 2}}},
        {"down and left", {2, 6}, {5, 3}, {{2, 6}, {3, 5}, {4, 4}, {5, 3}}},
        {"up and right", {5, 3}, {2, 6}, {{5, 3}, {4, 4}, {3, 5}, {2, 6}}},
        {"two neighbours", {7, 7}, {7, 8}, {{7, 7}, {7, 8}}},
        {"a diagonal neighbour", {7, 7}, {6, 8}, {{7, 7}, {6, 8}}},
        // One cell a column; the row nearest to 2k/6 rows down: 0 0 1 1 1 2 2.
        {"shallow, down and right", {5, 2}, {7, 8}, {{5, 2}, {5, 3}, {6, 4}, {6, 5}, {6, 6}, {7, 7}, {7, 8}}},
        {"steep, up and left", {10, 6}, {4, 4}, {{10, 6}, {9, 6}, {8, 5}, {7, 5}, {6, 5}, {5, 4}, {4, 4}}},
        {"shallow, up and right, to the board's corner",
         {12, 0},
         {1, 17},
         {{12, 0},
          {11, 1},
          {11, 2},
          {10, 3},
          {9, 4},
          {9, 5},
          {8, 6},
          {7, 7},
          {7, 8},
          {6, 9},
          {6, 10},
          {5, 11},
          {4, 12},
          {4, 13},
          {3, 14},
          {2, 15},
          {2, 16},
          {1, 17}}},
        // Half way across the middle column: the tie goes to the released cell's row, either way.
        {"a tie, down", {5, 2}, {6, 4}, {{5, 2}, {6, 3}, {6, 4}}},
        {"the same tie, up", {6, 4}, {5, 2}, {{6, 4}, {5, 3}, {5, 2}}},
        {"ties in a steep line", {2, 3}, {8, 4}, {{2, 3}, {3, 3}, {4, 3}, {5, 4}, {6, 4}, {7, 4}, {8, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CellsOnLine(c.from, c.to), c.cells);
    }
}

// Every pair of cells within a board's reach, against the exact line in floating point: one cell
// a step along the longer distance, the other coordinate the nearest, a tie toward the end.
TEST(CellsOnLine, EveryLineTakesTheNearestCellAtEachStep) {
    const Cell from{6, 8};
    for (int row = -5; row <= 17; ++row)
        for (int column = -8; column <= 25; ++column) {
            const Cell to{row, column};
            const std::vector<Cell> cells = CellsOnLine(from, to);
            const int rows = to.row - from.row, columns = to.column - from.column;
            const int along = std::max(std::abs(rows), std::abs(columns));
            ASSERT_EQ(cells.size(), static_cast<std::size_t>(along) + 1) << to;
            for (int k = 0; k <= along; ++k) {
                const double exactRow = from.row + (along ? double(rows) * k / along : 0),
                             exactColumn = from.column + (along ? double(columns) * k / along : 0);
                const Cell cell = cells[static_cast<std::size_t>(k)];
                for (const auto& [got, exact, toward] :
                     {std::tuple(cell.row, exactRow, rows), std::tuple(cell.column, exactColumn, columns)}) {
                    const double off = got - exact;
                    ASSERT_LE(std::abs(off), 0.5 + 1e-9) << to << " step " << k << " takes " << cell;
                    if (std::abs(std::abs(off) - 0.5) < 1e-9) {
                        ASSERT_GT(off * toward, 0) << to << " step " << k << ": a tie away from the end";
                    }
                }
            }
        }
}

TEST(CellsOnSegment, CellOfAndCentreOf) {
    EXPECT_EQ(CellOf({0, 0}), (Cell{1, 0}));
    EXPECT_EQ(CellOf({kUnitsPerCell - 1, kUnitsPerCell}), (Cell{2, 0}));
    EXPECT_EQ(CellOf({-1, -1}), (Cell{0, -1})) << "off the board stays off it";
    EXPECT_EQ(CellOf(CentreOf({7, 11})), (Cell{7, 11}));
}

}  // namespace
