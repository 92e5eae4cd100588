// The cells a straight move crosses: both ends, in order, no gaps, no cell twice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CellLine.h"
#include "PrintCell.h"

using namespace kivo;

namespace {

TEST(CellsOnLine, KnownLines) {
    const struct {
        Cell from, to;
        std::vector<Cell> cells;
    } cases[] = {
        {{5, 5}, {5, 5}, {{5, 5}}},
        {{5, 2}, {5, 6}, {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}}},
        {{5, 6}, {5, 3}, {{5, 6}, {5, 5}, {5, 4}, {5, 3}}},
        {{2, 7}, {5, 7}, {{2, 7}, {3, 7}, {4, 7}, {5, 7}}},
        {{9, 1}, {6, 4}, {{9, 1}, {8, 2}, {7, 3}, {6, 4}}},
        {{2, 1}, {3, 5}, {{2, 1}, {2, 2}, {3, 3}, {3, 4}, {3, 5}}},
        {{2, 2}, {6, 3}, {{2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_EQ(CellsOnLine(c.from, c.to), c.cells);
    }
}

// Every pair of cells on the board: one cell per step along the longer axis, each step to a
// neighbour (a side or a corner) that lies no farther from the straight line than half a cell.
TEST(CellsOnLine, EveryLineOnTheBoardIsGaplessAndStraight) {
    for (int r1 = 1; r1 <= 12; ++r1)
        for (int c1 = 0; c1 <= 17; ++c1)
            for (int r2 = 1; r2 <= 12; ++r2)
                for (int c2 = 0; c2 <= 17; ++c2) {
                    const std::vector<Cell> cells = CellsOnLine({r1, c1}, {r2, c2});
                    const auto trace = [&] {
                        return testing::Message() << r1 << "," << c1 << " to " << r2 << "," << c2;
                    };
                    ASSERT_EQ(cells.size(), std::max(std::abs(r2 - r1), std::abs(c2 - c1)) + 1u) << trace();
                    ASSERT_EQ(cells.front(), (Cell{r1, c1})) << trace();
                    ASSERT_EQ(cells.back(), (Cell{r2, c2})) << trace();
                    for (std::size_t i = 0; i < cells.size(); ++i) {
                        if (i > 0) {
                            ASSERT_LE(std::abs(cells[i].row - cells[i - 1].row), 1) << trace();
                            ASSERT_LE(std::abs(cells[i].column - cells[i - 1].column), 1) << trace();
                        }
                        // Twice the distance from the line, times the line's longer extent.
                        const int cross = (c2 - c1) * (cells[i].row - r1) - (r2 - r1) * (cells[i].column - c1);
                        ASSERT_LE(2 * std::abs(cross), std::max(std::abs(r2 - r1), std::abs(c2 - c1))) << trace();
                    }
                }
}

}  // namespace
