// Rectangles: a Shift+drag's cells placed in reading order as one step.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "model/BoardQueries.h"
#include "model/CellLine.h"
#include "model/LevelEditor.h"
#include "tests/support/ClickStreams.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Compares a single Rectangle call with a second editor that is clicked cell by cell, both
// starting from DirtRows(). Whichever corners are given, the cells are taken row by row from the
// top left, row 1 is skipped, and a slot that is used up by its first placement ends the run.
// RectangleChanges is asked before Rectangle, since it foretells the change from the board as it
// still is. The other tests cover corners off the board and the largest possible rectangle.
TEST(Rectangles, ARectangleEqualsClicksOnItsCellsInReadingOrder) {
    const struct {
        const char* name;
        int slot;
        Cell corner, opposite;
        // The cells that get a placement, whether or not their code changes. Dirt on the side wall
        // at 2,17 is listed although the wall stays.
        std::vector<Cell> clicks;
    } cases[] = {
        {"ball, pressed top left", kBallSlot, {4, 2}, {5, 4}, {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3}, {5, 4}}},
        {"ball, pressed bottom left", kBallSlot, {5, 2}, {4, 4}, {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3}, {5, 4}}},
        {"blank, pressed bottom right", kBlankSlot, {5, 5}, {4, 4}, {{4, 4}, {4, 5}, {5, 4}, {5, 5}}},
        {"dirt from row 1 over a side wall", kDirtSlot, {1, 16}, {2, 17}, {{2, 16}, {2, 17}}},
        {"into the bottom row", kEnemyDownSlot, {11, 3}, {12, 4}, {{11, 3}, {11, 4}, {12, 3}, {12, 4}}},
        {"only row 1", kDirtSlot, {1, 2}, {1, 9}, {}},
        {"from row 1 to the bottom row",
         kBallSlot,
         {1, 8},
         {12, 9},
         [] {
             // Rows 2 to 12 with two cells each, 22 in all; row 1 is part of the drag but gets no
             // click.
             std::vector<Cell> cells;
             for (int row = 2; row <= 12; ++row) cells.insert(cells.end(), {{row, 8}, {row, 9}});
             return cells;
         }()},
        {"dirt over the dirt rows and below",
         kDirtSlot,
         {5, 3},
         {7, 4},
         {{5, 3}, {5, 4}, {6, 3}, {6, 4}, {7, 3}, {7, 4}}},
        {"the player once, then nothing", kPlayerSlot, {6, 2}, {7, 3}, {{6, 2}}},
        {"the exit once, then nothing", kExitSlot, {11, 7}, {12, 9}, {{11, 7}}},
        {"one cell", kBallSlot, {8, 8}, {8, 8}, {{8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor drawn = DirtRows(), clicked = DirtRows();
        drawn.Select(c.slot);
        clicked.Select(c.slot);
        const State before = StateOf(drawn);
        const std::vector<Cell> marked = drawn.RectangleChanges(c.corner, c.opposite);
        EXPECT_EQ(StateOf(drawn), before) << "only asked";
        const Changed changed = drawn.Rectangle(c.corner, c.opposite);
        for (const Cell& cell : c.clicks) clicked.PlaceAt({cell.row, cell.column});
        EXPECT_EQ(StateOf(drawn), StateOf(clicked));
        // Narrower than the list checked next: a cell that was placed on but kept its code belongs
        // to changed.cells and not to the marked cells.
        EXPECT_EQ(marked, DifferingCells(before.grid, clicked.Grid())) << "the cells the rectangle changes";
        EXPECT_EQ(changed.cells, c.clicks) << "each cell placed once, in reading order";
        // A rectangle that lies only in row 1 leaves nothing to undo, so the undo is conditional,
        // while the check after it holds for every case.
        if (drawn.CanUndo()) {
            drawn.Undo();
            EXPECT_EQ(drawn.Grid(), DirtRows().Grid()) << "the whole rectangle is one step";
        }
        EXPECT_FALSE(drawn.CanUndo());
    }
}

TEST(Rectangles, ACornerOffTheBoardPlacesNothing) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    // One corner off the board refuses the whole rectangle; it is not cut down to the part that
    // lies on the board. The three calls go past the bottom, the top and the left edge.
    EXPECT_TRUE(editor.Rectangle({3, 3}, {13, 5}).cells.empty());
    EXPECT_TRUE(editor.Rectangle({0, 3}, {5, 5}).cells.empty());
    EXPECT_TRUE(editor.Rectangle({3, -1}, {5, 5}).cells.empty());
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_FALSE(editor.CanUndo());
}

TEST(Rectangles, TheWholeBoardIsOneStep) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    // Given from bottom right to top left, over all 216 cells. Dirt stays only in columns 1 to 16
    // of rows 2 to 11, because the side columns keep their wall.
    editor.Rectangle({12, 17}, {1, 0});
    for (int row = 2; row <= 11; ++row)
        for (int column = 0; column <= 17; ++column)
            EXPECT_EQ(editor.Grid().At(row, column), column == 0 || column == 17 ? kWall : 1) << row << "," << column;
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_FALSE(editor.CanUndo());
}

}  // namespace
