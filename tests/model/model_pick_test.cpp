// Right-clicks: the cell's tile taken into the hand, the player or the exit lifted off the board.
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
            clicked.PlaceAt({c.cell.row, c.cell.column});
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
    editor.PlaceAt({9, 3});
    EXPECT_EQ(editor.Grid().At(9, 3), kPlayer);
    EXPECT_EQ(editor.Grid().At(5, 5), kBlank);
    EXPECT_FALSE(editor.Palette().Enabled(kPlayerSlot));
    editor.Undo();
    editor.Undo();
    EXPECT_EQ(StateOf(editor), StateOf(Placed()));
}

// Lifting the player or the exit and putting it down elsewhere is one step, whichever way it is
// put down: undo puts it back where it was with the ball in the hand again, redo moves it again.
TEST(Pick, ALiftAndThePlacementThatFollowsAreOneStep) {
    const struct {
        const char* name;
        Cell lifted;
        bool exitInside;
        std::function<void(LevelEditor&)> place;
        Cell placedAt;
    } cases[] = {
        {"the player by a click",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.PlaceAt({9, 3});
         },
         {9, 3}},
        {"the player by a stroke",
         {5, 5},
         false,
         [](LevelEditor& e) {
             Stroke(e, {Cell{9, 3}, Cell{9, 6}});
         },
         {9, 3}},
        {"the player by a rectangle",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.Rectangle({9, 3}, {10, 6});
         },
         {9, 3}},
        {"the player by a line",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.Line({9, 3}, {3, 9});
         },
         {9, 3}},
        {"the player by a fill",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.Fill({9, 3});
         },
         {9, 3}},
        {"the player over the dirt",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.PlaceAt({4, 4});
         },
         {4, 4}},
        {"the exit from the bottom row into it",
         {12, 8},
         false,
         [](LevelEditor& e) {
             e.PlaceAt({12, 2});
         },
         {12, 2}},
        {"the exit from inside to inside",
         {7, 8},
         true,
         [](LevelEditor& e) {
             e.PlaceAt({3, 3});
         },
         {3, 3}},
        {"after a click that changed nothing",
         {5, 5},
         false,
         [](LevelEditor& e) {
             e.PlaceAt({1, 4});
             e.PlaceAt({9, 3});
         },
         {9, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelEditor start = Placed(c.exitInside);
        const TileCode code = start.Grid().At(c.lifted.row, c.lifted.column);
        LevelEditor editor = start;
        editor.Pick(c.lifted);
        c.place(editor);
        const State moved = StateOf(editor);
        ASSERT_EQ(moved.grid.At(c.placedAt.row, c.placedAt.column), code);
        ASSERT_NE(moved.grid.At(c.lifted.row, c.lifted.column), code);
        editor.Undo();
        EXPECT_EQ(StateOf(editor), StateOf(start)) << "back where it was, the ball in the hand";
        EXPECT_FALSE(editor.CanUndo()) << "the lift and the placement were one step";
        editor.Redo();
        EXPECT_EQ(StateOf(editor), moved);
        EXPECT_FALSE(editor.CanRedo());
    }
}

// Put back on its own cell, the move changes only the hand: still one step, undone to the ball in
// the hand and redone to the player on its cell.
TEST(Pick, ALiftPutBackWhereItWasIsOneStepOfTheHand) {
    LevelEditor editor = Placed();
    editor.Pick({5, 5});
    editor.PlaceAt({5, 5});
    const State back = StateOf(editor);
    ASSERT_EQ(back.grid, Placed().Grid());
    editor.Undo();
    EXPECT_EQ(StateOf(editor), StateOf(Placed()));
    EXPECT_FALSE(editor.CanUndo());
    editor.Redo();
    EXPECT_EQ(StateOf(editor), back);
}

// Only the placement right after the lift joins it: a change between, an undo or a redo between,
// or another lift between keeps the steps apart.
TEST(Pick, APlacementAfterAnotherChangeIsAStepOfItsOwn) {
    const struct {
        const char* name;
        std::function<void(LevelEditor&)> between;
        int undos;  // down to the level before the lift
    } cases[] = {
        {"dirt placed between",
         [](LevelEditor& e) {
             e.Select(kDirtSlot);
             e.PlaceAt({8, 8});
             e.Select(kPlayerSlot);
         },
         3},
        {"an undo and a redo between",
         [](LevelEditor& e) {
             e.Undo();
             e.Redo();
         },
         2},
        {"the exit lifted between",
         [](LevelEditor& e) {
             e.Pick({12, 8});
             e.Select(kPlayerSlot);
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor = Placed();
        editor.Pick({5, 5});
        c.between(editor);
        ASSERT_EQ(editor.Palette().SelectedSlot(), kPlayerSlot);
        editor.PlaceAt({9, 3});
        ASSERT_EQ(editor.Grid().At(9, 3), kPlayer);
        editor.Undo();
        EXPECT_EQ(editor.Grid().At(9, 3), kBlank) << "the placement undone alone";
        EXPECT_TRUE(editor.Palette().Enabled(kPlayerSlot));
        for (int i = 1; i < c.undos; ++i) editor.Undo();
        EXPECT_EQ(editor.Grid(), Placed().Grid());
        EXPECT_FALSE(editor.CanUndo());
    }
}

// The exit lifted, then put down: the exit's step joins its lift; the player lifted before stays
// a step of its own.
TEST(Pick, OnlyTheLiftedSlotsPlacementJoins) {
    LevelEditor editor = Placed();
    editor.Pick({5, 5});
    editor.Pick({12, 8});
    editor.PlaceAt({12, 3});  // the exit
    editor.Select(kPlayerSlot);
    editor.PlaceAt({3, 3});  // the player, after the exit's move
    editor.Undo();
    EXPECT_EQ(editor.Grid().At(3, 3), kBlank);
    EXPECT_EQ(editor.Grid().At(12, 3), kExit);
    editor.Undo();
    EXPECT_EQ(editor.Grid().At(12, 3), kWall);
    EXPECT_EQ(editor.Grid().At(12, 8), kExit) << "the exit's lift and placement in one step";
    EXPECT_EQ(editor.Grid().At(5, 5), kBlank);
    editor.Undo();
    EXPECT_EQ(StateOf(editor), StateOf(Placed()));
    EXPECT_FALSE(editor.CanUndo());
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
