// Stamps: a region's codes lifted off the board, flipped and turned, and placed again under the
// placement rules as one undo step; a region emptied the same way.
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "model/LevelEditor.h"
#include "model/PlaceStamp.h"
#include "model/Stamp.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"
#include "tests/support/StampRows.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Follows a Stamp from its making to its use: what the constructor accepts, how flips and turns
// move the codes, how CopyRegion lifts them off a grid, and how StampAt and Empty write to an
// editor's board. RowsOf turns a stamp into nested rows, so that it can be compared with a table.
// The placement tests lay the expected changes over a copy of the board from before the call and
// compare whole grids, so a stray change in another cell fails too. Undo is checked against the
// full State, which means the hand and the slots must come back along with the cells.
Rows RowsOf(const Stamp& stamp) {
    Rows rows(static_cast<std::size_t>(stamp.Rows()));
    for (int row = 0; row < stamp.Rows(); ++row)
        for (int column = 0; column < stamp.Columns(); ++column)
            rows[static_cast<std::size_t>(row)].push_back(stamp.At(row, column));
    return rows;
}

// The last digit is the direction and the tens digit the enemy kind: 50 and 60 face up, 52 and 62
// face left.
constexpr TileCode kUp1 = 50, kDown1 = 51, kLeft1 = 52, kRight1 = 53, kUp2 = 60, kLeft2 = 62, kRight2 = 63;

TEST(Stamps, FlipsAndTurnsMoveEveryCellAndTurnTheEnemiesWithIt) {
    // Two rows by three columns, so a turn visibly swaps the dimensions. Turned reads the first
    // column from the bottom up, 53 then 50, as its new first row and turns each enemy clockwise
    // as well: right becomes down and up becomes right, which gives 51, 53. The left-to-right flip
    // makes 50, 52, 1 into 1, 53, 50: the order is reversed, left becomes right, and up stays up.
    const Rows start = {{kUp1, kLeft1, 1}, {kRight1, kDown1, kPlayer}};
    const struct {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        Stamp (*change)(const Stamp&);
        Rows expected;
    } cases[] = {
        {"X: left to right",
         [](const Stamp& s) { return s.FlippedLeftRight(); },
         {{1, kRight1, kUp1}, {kPlayer, kDown1, kLeft1}}},
        {"Y: top to bottom",
         [](const Stamp& s) { return s.FlippedUpDown(); },
         {{kRight1, kUp1, kPlayer}, {kDown1, kLeft1, 1}}},
        {"Z: a quarter turn clockwise",
         [](const Stamp& s) { return s.Turned(); },
         {{kDown1, kRight1}, {kLeft1, kUp1}, {kPlayer, 1}}},
        {"X twice is no change", [](const Stamp& s) { return s.FlippedLeftRight().FlippedLeftRight(); }, start},
        {"Y twice is no change", [](const Stamp& s) { return s.FlippedUpDown().FlippedUpDown(); }, start},
        {"Z four times is no change", [](const Stamp& s) { return s.Turned().Turned().Turned().Turned(); }, start},
        {"Z twice is X and Y",
         [](const Stamp& s) { return s.Turned().Turned(); },
         {{kPlayer, kUp1, kLeft1}, {1, kRight1, kDown1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RowsOf(c.change(StampOf(start))), c.expected);
    }
    // Reversing 60, 62, 63 gives 63, 62, 60; swapping left and right then gives 62, 63, 60.
    EXPECT_EQ(RowsOf(StampOf({{kUp2, kLeft2, kRight2}}).FlippedLeftRight()), (Rows{{kLeft2, kRight2, kUp2}}))
        << "the second enemy kind faces the other way too";
}

TEST(Stamps, AStampTurnsOnlyWhenItsTurnFitsTheBoard) {
    const struct {
        int rows, columns;
        bool turns;
    } cases[] = {{2, 12, true}, {2, 13, false}, {12, 18, false}, {12, 12, true}, {1, 1, true}};
    // A turn makes columns into rows, and the board has 12 rows, so 12 columns still turn and 13
    // do not. The other direction never limits it, because at most 12 rows always fit into 18
    // columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " by " + std::to_string(c.columns));
        const Stamp stamp(c.rows, c.columns, std::vector<TileCode>(static_cast<std::size_t>(c.rows * c.columns), 1));
        EXPECT_EQ(stamp.CanTurn(), c.turns);
        // Turned may be called on a stamp that cannot turn; it then gives back one with the same
        // number of rows instead of throwing.
        EXPECT_EQ(stamp.Turned().Rows(), c.turns ? c.columns : c.rows);
    }
}

TEST(Stamps, OnlyWhatALevelMayHoldMakesAStamp) {
    const struct {
        const char* name;
        int rows, columns;
        std::vector<TileCode> codes;
        bool made;
    } cases[] = {
        {"one cell", 1, 1, {kPlayer}, true},
        {"the whole board", 12, 18, std::vector<TileCode>(216, kWall), true},
        {"no rows", 0, 3, {}, false},
        {"13 rows", 13, 1, std::vector<TileCode>(13, 1), false},
        {"19 columns", 1, 19, std::vector<TileCode>(19, 1), false},
        {"codes short of the rows", 2, 2, {1, 1, 1}, false},
        {"a code outside the catalogue", 1, 2, {1, 8}, false},
        {"two players", 1, 3, {kPlayer, 1, kPlayer}, false},
        {"two exits", 2, 1, {kExit, kExit}, false},
        {"a player and an exit", 1, 2, {kPlayer, kExit}, true},
    };
    // The constructor takes 1 to 12 rows and 1 to 18 columns, exactly rows times columns codes,
    // each of them known, with at most one player and one exit. Anything else throws, so code that
    // holds a Stamp need not check these again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.made)
            EXPECT_NO_THROW(Stamp(c.rows, c.columns, c.codes));
        else
            EXPECT_THROW(Stamp(c.rows, c.columns, c.codes), std::invalid_argument);
    }
}

TEST(Stamps, ARegionIsCopiedWhicheverCornerComesFirst) {
    const LevelGrid grid = Placed().Grid();  // dirt at 4,4, the player at 5,5
    const Rows expected = {{1, kBlank}, {kBlank, kPlayer}};
    // The three calls name the same square by different pairs of corners, including the diagonal
    // from bottom left to top right, so rows and columns have to be put in order separately.
    EXPECT_EQ(RowsOf(CopyRegion(grid, {4, 4}, {5, 5})), expected);
    EXPECT_EQ(RowsOf(CopyRegion(grid, {5, 5}, {4, 4})), expected);
    EXPECT_EQ(RowsOf(CopyRegion(grid, {5, 4}, {4, 5})), expected);
    // Row 1 can be copied even though it takes no click.
    EXPECT_EQ(RowsOf(CopyRegion(grid, {1, 0}, {1, 2})), (Rows{{kWall, kWall, kWall}}));
    // A corner off the board throws here, unlike StampAt and Empty, which change nothing in that
    // case.
    EXPECT_THROW(CopyRegion(grid, {4, 4}, {13, 5}), std::out_of_range);
    EXPECT_THROW(CopyRegion(grid, {4, -1}, {5, 5}), std::out_of_range);
}

TEST(StampPlacement, WhetherACellKeepsAClicksTile) {
    const struct {
        Cell cell;
        TileCode code;
        bool keeps;
    } cases[] = {
        {{5, 5}, 1, true},      {{5, 5}, kPlayer, true},   {{2, 1}, kExit, true},    {{1, 5}, kWall, false},
        {{5, 0}, kWall, true},  {{5, 17}, 1, false},       {{5, 0}, kPlayer, false}, {{12, 5}, kExit, true},
        {{12, 5}, kWall, true}, {{12, 5}, kPlayer, false}, {{12, 5}, kBlank, false}, {{12, 0}, kExit, false},
        {{13, 5}, 1, false},    {{5, 18}, 1, false},
    };
    // Row 1 keeps nothing, not even a wall. The side columns keep only a wall, and the bottom row
    // between them a wall or an exit, so an exit at 12,5 is kept and one at the corner 12,0 is
    // not. Cells off the board answer false instead of throwing.
    for (const auto& c : cases) EXPECT_EQ(CellKeeps(c.cell, c.code), c.keeps) << c.cell << " with " << c.code;
}

// The editors the placements start from: Placed() has dirt at 4,4, the player at 5,5, the exit at
// 12,8 and the second enemy kind at 6,6, with the ball in the hand.
enum class Start { Placed, ExitInside, FreshPlayerInHand };

// The fresh editor has neither player nor exit on its board, so both slots are on there, while
// both are off in the boards from Placed.
LevelEditor EditorFor(Start start) {
    if (start == Start::FreshPlayerInHand) {
        LevelEditor editor;
        editor.Select(kPlayerSlot);
        return editor;
    }
    return Placed(start == Start::ExitInside);
}

// A board holds one player and one exit, so a stamp that brings one moves it: the row 6, player at
// 8,8 puts the player on 8,9 and blanks 5,5. This happens only if the new cell can hold it; a
// player aimed at the side wall or the bottom row leaves the old one where it is. Covering the
// player or the exit without bringing another switches its slot on again.
TEST(StampPlacement, EachCellIsPlacedAsAClickWithItsTileAndThePlayerAndExitMove) {
    const struct {
        const char* name;
        Start start;
        Rows stamp;
        Cell at;
        std::vector<std::pair<Cell, TileCode>> changes;  // every cell whose code changes
        // The slot in the hand afterwards. It changes only when the stamp places the very tile the
        // hand was holding, and then falls to blank.
        int selected;
        bool playerSlot, exitSlot;
    } cases[] = {
        {"inside",
         Start::Placed,
         {{1, 5}, {6, kRight1}},
         {8, 3},
         {{{8, 3}, 1}, {{8, 4}, 5}, {{9, 3}, 6}, {{9, 4}, kRight1}},
         kBallSlot,
         false,
         false},
        {"over the side wall and off the right edge",
         Start::Placed,
         {{1, 1, 1}},
         {3, 16},
         {{{3, 16}, 1}},
         kBallSlot,
         false,
         false},
        {"into the bottom row",
         Start::Placed,
         {{1, 5}, {1, 6}},
         {11, 2},
         {{{11, 2}, 1}, {{11, 3}, 5}},
         kBallSlot,
         false,
         false},
        {"row 1 takes nothing", Start::Placed, {{1}, {1}}, {1, 3}, {{{2, 3}, 1}}, kBallSlot, false, false},
        {"off the bottom edge", Start::Placed, {{6}, {6}}, {12, 3}, {}, kBallSlot, false, false},
        {"walls of the stamp inside",
         Start::Placed,
         {{kWall, kWall}},
         {9, 1},
         {{{9, 1}, kWall}, {{9, 2}, kWall}},
         kBallSlot,
         false,
         false},
        {"a player moves the player",
         Start::Placed,
         {{6, kPlayer}},
         {8, 8},
         {{{8, 8}, 6}, {{8, 9}, kPlayer}, {{5, 5}, kBlank}},
         kBallSlot,
         false,
         false},
        {"a player onto a side wall leaves the player",
         Start::Placed,
         {{kPlayer, 6}},
         {7, 17},
         {},
         kBallSlot,
         false,
         false},
        {"a player into the bottom row leaves the player",
         Start::Placed,
         {{6}, {kPlayer}},
         {11, 3},
         {{{11, 3}, 6}},
         kBallSlot,
         false,
         false},
        {"a player onto the player", Start::Placed, {{kPlayer}}, {5, 5}, {}, kBallSlot, false, false},
        {"an exit moves the exit, wall left behind",
         Start::Placed,
         {{kExit}},
         {12, 2},
         {{{12, 2}, kExit}, {{12, 8}, kWall}},
         kBallSlot,
         false,
         false},
        {"an exit moves the exit, blank left inside",
         Start::ExitInside,
         {{kExit, 1}},
         {9, 9},
         {{{9, 9}, kExit}, {{9, 10}, 1}, {{7, 8}, kBlank}},
         kBallSlot,
         false,
         false},
        {"over the player without one frees its slot",
         Start::Placed,
         {{1}},
         {5, 5},
         {{{5, 5}, 1}},
         kBallSlot,
         true,
         false},
        {"over the exit without one frees its slot",
         Start::Placed,
         {{1}, {6}},
         {11, 8},
         {{{11, 8}, 1}, {{12, 8}, kWall}},
         kBallSlot,
         false,
         true},
        {"the second enemy kind leaves its cell",
         Start::Placed,
         {{61, 1}, {1, 62}},
         {8, 2},
         {{{8, 3}, 1}, {{9, 2}, 1}},
         kBallSlot,
         false,
         false},
        {"the player in the hand placed by the stamp",
         Start::FreshPlayerInHand,
         {{kPlayer, 6}},
         {6, 6},
         {{{6, 6}, kPlayer}, {{6, 7}, 6}},
         kBlankSlot,
         false,
         true},
        {"the player in the hand, a stamp without one",
         Start::FreshPlayerInHand,
         {{6}},
         {6, 6},
         {{{6, 6}, 6}},
         kPlayerSlot,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor = EditorFor(c.start);
        const State before = StateOf(editor);
        const Changed changed = editor.StampAt(StampOf(c.stamp), c.at);
        LevelGrid expected = before.grid;
        // Codes are set directly, past the placement rules, so the table has to name every side
        // effect, such as the wall left at 12,8 when the exit moves away.
        for (const auto& [cell, code] : c.changes) expected.Set(cell.row, cell.column, code);
        EXPECT_EQ(editor.Grid(), expected);
        EXPECT_EQ(editor.Palette().SelectedSlot(), c.selected);
        EXPECT_EQ(editor.Palette().Enabled(kPlayerSlot), c.playerSlot);
        EXPECT_EQ(editor.Palette().Enabled(kExitSlot), c.exitSlot);
        // Each changed cell must be reported, the one a player or exit was moved away from
        // included. Further cells in the list are allowed, so this is no test for equality.
        for (const auto& [cell, code] : c.changes)
            EXPECT_NE(std::find(changed.cells.begin(), changed.cells.end(), cell), changed.cells.end())
                << cell << " is repainted";
        // A changed hand would be enough for a step. A player stamped onto its own cell changes
        // neither cell nor hand, so there is nothing to undo and the case ends early.
        const bool step = !c.changes.empty() || c.selected != before.palette.SelectedSlot();
        ASSERT_EQ(editor.CanUndo(), step);
        if (!step) continue;
        const State after = StateOf(editor);
        editor.Undo();
        EXPECT_EQ(StateOf(editor), before) << "one undo step gives back every cell and slot";
        EXPECT_FALSE(editor.CanUndo());
        editor.Redo();
        EXPECT_EQ(StateOf(editor), after);
    }
}

// A click that follows a lift joins it into one step, but a stamp does not. Two undos are
// therefore needed: the first returns to the lifted player in the hand, the second puts it back on
// the board.
TEST(StampPlacement, AStampRightAfterALiftIsAStepOfItsOwn) {
    LevelEditor editor = Placed();
    const State start = StateOf(editor);
    editor.Pick({5, 5});  // the player lifted: its slot in the hand
    const State lifted = StateOf(editor);
    editor.StampAt(StampOf({{kPlayer}}), {9, 9});
    EXPECT_EQ(editor.Grid().At(9, 9), kPlayer);
    // The stamp has placed the player the hand was holding, so that slot goes off and the hand
    // falls to blank.
    EXPECT_EQ(editor.Palette().SelectedSlot(), kBlankSlot);
    editor.Undo();
    EXPECT_EQ(StateOf(editor), lifted);
    editor.Undo();
    EXPECT_EQ(StateOf(editor), start);
}

TEST(StampPlacement, AStampOffTheBoardPlacesNothing) {
    LevelEditor editor = Placed();
    const State start = StateOf(editor);
    // The stamp's top left cell has to be on the board, otherwise nothing is placed. A stamp that
    // starts on the board and runs over the right or bottom edge is still placed in part.
    EXPECT_TRUE(editor.StampAt(StampOf({{1}}), {13, 3}).cells.empty());
    EXPECT_TRUE(editor.StampAt(StampOf({{1}}), {3, -1}).cells.empty());
    EXPECT_EQ(StateOf(editor), start);
    EXPECT_FALSE(editor.CanUndo());
}

// What an emptied cell becomes depends on its place: blank inside, wall in the bottom row, while
// row 1 and the side walls stay. The second enemy kind is cleared like any other tile, although
// StampAt skips those codes when a stamp brings them.
TEST(StampPlacement, EmptyingARegionPlacesTheEmptyCellInEachOfItsCells) {
    const struct {
        const char* name;
        Cell corner, opposite;
        std::vector<std::pair<Cell, TileCode>> changes;
        bool playerSlot, exitSlot;
    } cases[] = {
        {"dirt and the player", {5, 5}, {4, 4}, {{{4, 4}, kBlank}, {{5, 5}, kBlank}}, true, false},
        {"the exit in the bottom row", {11, 7}, {12, 9}, {{{12, 8}, kWall}}, false, true},
        {"the second enemy kind too", {6, 6}, {6, 6}, {{{6, 6}, kBlank}}, false, false},
        {"walls and row 1 stay", {1, 0}, {4, 17}, {{{4, 4}, kBlank}}, false, false},
        {"a corner off the board", {4, 4}, {4, 18}, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor = Placed();
        const State before = StateOf(editor);
        editor.Empty(c.corner, c.opposite);
        LevelGrid expected = before.grid;
        for (const auto& [cell, code] : c.changes) expected.Set(cell.row, cell.column, code);
        EXPECT_EQ(editor.Grid(), expected);
        // Lifting the player with Pick puts its slot into the hand; emptying its cell only
        // switches the slot on.
        EXPECT_EQ(editor.Palette().SelectedSlot(), kBallSlot) << "the hand keeps its tile";
        EXPECT_EQ(editor.Palette().Enabled(kPlayerSlot), c.playerSlot);
        EXPECT_EQ(editor.Palette().Enabled(kExitSlot), c.exitSlot);
        // The region with a corner in column 18 changes nothing and so must leave no step, not
        // even an empty one.
        ASSERT_EQ(editor.CanUndo(), !c.changes.empty());
        if (!editor.CanUndo()) continue;
        editor.Undo();
        EXPECT_EQ(StateOf(editor), before);
    }
}

}  // namespace
