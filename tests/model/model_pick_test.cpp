// Right-clicks: the cell's tile taken into the hand, the player or the exit lifted off the board.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "BoardQueries.h"
#include "CellLine.h"
#include "ClickStreams.h"
#include "EditorSteps.h"
#include "LevelEditor.h"
#include "PlacementCases.h"
#include "PrintCell.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

TEST(Pick, ARightClickTakesTheCellsTileIntoTheHand) {
    const struct {
        const char* name;
        bool exitInside;
        Cell cell;
        int selected;             // the slot in the hand afterwards
        TileCode code;            // the cell's code afterwards
        bool step;                // one undo step, which gives back the cell and the ball slot
        std::vector<Cell> cells;  // to repaint
    } cases[] = {
        {"dirt", false, {4, 4}, kDirtSlot, 1, false, {}},
        {"an empty cell", false, {7, 7}, kBlankSlot, kBlank, false, {}},
        {"row 1", false, {1, 5}, kWallSlot, kWall, false, {}},
        {"a side wall", false, {8, 17}, kWallSlot, kWall, false, {}},
        {"the second enemy kind, whose slot stays off", false, {6, 6}, kBallSlot, 61, false, {}},
        {"the player is lifted", false, {5, 5}, kPlayerSlot, kBlank, true, {{5, 5}}},
        {"the exit in the bottom row leaves wall", false, {12, 8}, kExitSlot, kWall, true, {{12, 8}}},
        {"the exit inside leaves blank", true, {7, 8}, kExitSlot, kBlank, true, {{7, 8}}},
        {"off the board", false, {13, 4}, kBallSlot, 0, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor = Placed(c.exitInside);
        const State before = StateOf(editor);
        const Changed changed = editor.Pick(c.cell);
        EXPECT_EQ(changed.cells, c.cells);
        EXPECT_EQ(editor.Palette().SelectedSlot(), c.selected);
        if (c.cell.row <= 12) {
            EXPECT_EQ(editor.Grid().At(c.cell.row, c.cell.column), c.code);
        }
        EXPECT_EQ(editor.CanUndo(), c.step);
        if (c.step) {
            EXPECT_TRUE(editor.Palette().Enabled(c.selected)) << "the lifted tile's slot is on again";
            // The lift is what the rules give: blank clicked there, then the freed slot chosen.
            LevelEditor clicked = Placed(c.exitInside);
            clicked.Select(kBlankSlot);
            clicked.Click(c.cell.row, c.cell.column);
            clicked.Select(c.selected);
            EXPECT_EQ(StateOf(editor), StateOf(clicked));
            editor.Undo();
            EXPECT_EQ(StateOf(editor), before) << "the tile back on the board, the ball back in the hand";
            editor.Redo();
            EXPECT_EQ(editor.Palette().SelectedSlot(), c.selected);
        } else {
            State expected = before;
            expected.palette.Select(c.selected);
            EXPECT_EQ(StateOf(editor), expected) << "only the hand changed";
        }
    }
}

TEST(Pick, TheNextClickPutsTheLiftedPlayerWhereTheUserWants) {
    LevelEditor editor = Placed();
    editor.Pick({5, 5});
    editor.Click(9, 3);
    EXPECT_EQ(editor.Grid().At(9, 3), kPlayer);
    EXPECT_EQ(editor.Grid().At(5, 5), kBlank);
    EXPECT_FALSE(editor.Palette().Enabled(kPlayerSlot));
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(StateOf(editor), StateOf(Placed()));
}

TEST(Pick, ARightClickInTheMiddleOfAStrokeEndsItFirst) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.BeginStroke();
    editor.StrokeTo(CentreOf({5, 5}));
    editor.Pick({7, 7});
    EXPECT_FALSE(editor.InStroke());
    EXPECT_TRUE(editor.StrokeTo(CentreOf({5, 6})).cells.empty());
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{}) << "the stroke was one step of its own";
}

// Every cell of the rectangle as clicks in reading order, up to the one that gives up the slot.

}  // namespace
