// Clicks and painting strokes over the level being edited, under the placement rules.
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

// ---- clicks and strokes ----

class ClickOrPress : public testing::TestWithParam<PlacementCase> {};

// A click is PlaceTile and one step; a press and release on one cell gives exactly the same.
TEST_P(ClickOrPress, BothGiveWhatPlaceTileGives) {
    const PlacementCase& c = GetParam();
    LevelGrid grid;
    Palette palette;
    LevelEditor clicked, pressed;
    // The same earlier clicks run on three boards: a bare grid with its palette, which only
    // PlaceTile touches, and the two editors. They must start level, or the comparisons below
    // would say nothing about the last click.
    for (const Click& click : c.before) {
        palette.Select(click.slot);
        PlaceTile(grid, palette, click.row, click.column);
        for (LevelEditor* editor : {&clicked, &pressed}) {
            editor->Select(click.slot);
            editor->PlaceAt({click.row, click.column});
        }
    }
    // Taken before the last slot is selected, so its palette still has the previous selection; the
    // expected state after undo has to select the new slot itself.
    const State before = StateOf(clicked);
    palette.Select(c.click.slot);
    PlaceTile(grid, palette, c.click.row, c.click.column);
    clicked.Select(c.click.slot);
    pressed.Select(c.click.slot);

    const Changed click = clicked.PlaceAt({c.click.row, c.click.column});
    const Changed press = Stroke(pressed, {Cell{c.click.row, c.click.column}});

    EXPECT_EQ(clicked.Grid(), grid);
    EXPECT_EQ(PaletteDifference(clicked.Palette(), palette), "");
    EXPECT_EQ(StateOf(pressed), StateOf(clicked));
    // Holds only for cases whose click changes no other cell, so a case where PlaceTile also
    // rewrites a side wall does not fit this test.
    EXPECT_EQ(click.cells, (std::vector<Cell>{{c.click.row, c.click.column}})) << "the clicked cell is repainted";
    EXPECT_EQ(press.cells, click.cells);
    // One step each, back to the board and palette before it (the slot selected for it included).
    clicked.Undo();
    pressed.Undo();
    State expected = before;
    expected.palette.Select(c.click.slot);
    EXPECT_EQ(clicked.Grid(), before.grid);
    EXPECT_EQ(PaletteDifference(clicked.Palette(), expected.palette), "");
    EXPECT_EQ(StateOf(pressed), StateOf(clicked));
    // The last click was undone, so a step can remain only from the earlier clicks. A case that
    // has earlier clicks needs at least one that leaves a step.
    EXPECT_EQ(clicked.CanUndo(), !c.before.empty());
    EXPECT_EQ(pressed.CanUndo(), !c.before.empty());
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickOrPress, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores here and wants each name once, so
    // two case names that differ only in punctuation would clash. The cast matters because isalnum
    // is undefined for a negative char.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(Strokes, AStrokeEqualsClicksOnEachOfItsCellsInOrder) {
    // Along row 5, down column 9 into the bottom row and back up: the player slot is given up in
    // the middle, on the first cell of rows 2 to 11 after the wall-only bottom row.
    const struct {
        const char* name;
        int slot;
        // The path holds the points given to the stroke, and placed the cells it should fill, in
        // order. The blank case passes 4,3 and 4,2 twice, so its six points give four cells; the
        // exit is used up at 12,1, so 12,2 gets nothing.
        std::vector<Cell> path, placed;
    } cases[] = {
        {"ball across a row",
         kBallSlot,
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}},
         {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}},
        {"enemy down a column into the bottom row",
         kEnemyDownSlot,
         {{9, 3}, {10, 3}, {11, 3}, {12, 3}},
         {{9, 3}, {10, 3}, {11, 3}, {12, 3}}},
        {"player from the bottom row up",
         kPlayerSlot,
         {{12, 4}, {12, 5}, {11, 5}, {10, 5}},
         {{12, 4}, {12, 5}, {11, 5}}},
        {"exit along the bottom row", kExitSlot, {{12, 0}, {12, 1}, {12, 2}}, {{12, 0}, {12, 1}}},
        {"blank over dirt, there and back",
         kBlankSlot,
         {{4, 2}, {4, 3}, {5, 3}, {4, 3}, {4, 2}, {4, 1}},
         {{4, 2}, {4, 3}, {5, 3}, {4, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor stroked = DirtRows(), clicked = DirtRows();
        stroked.Select(c.slot);
        clicked.Select(c.slot);
        std::vector<std::optional<Cell>> points(c.path.begin(), c.path.end());
        const Changed changed = Stroke(stroked, points);
        // Clicks follow placed, not path: once the player or exit slot is given up the blank is
        // selected, and one more click would place a blank where the stroke places nothing.
        for (const Cell& cell : c.placed) clicked.PlaceAt({cell.row, cell.column});
        EXPECT_EQ(StateOf(stroked), StateOf(clicked));
        EXPECT_EQ(changed.cells, c.placed) << "each cell placed once, in order";
        stroked.Undo();
        // Only the grid is compared, because the palette still has the slot selected for the
        // stroke, unlike that of a fresh DirtRows.
        EXPECT_EQ(StateOf(stroked).grid, DirtRows().Grid()) << "the whole stroke is one step";
        EXPECT_FALSE(stroked.CanUndo());
    }
}

// Random strokes on random boards: the same as clicks, in order, on each cell of rows 2 to 12 that
// the lines between the points cross for the first time, up to the click that gives up the slot.
TEST(Strokes, RandomStrokesEqualTheirClicks) {
    // A fixed seed repeats the run with the same standard library. The distributions below may
    // draw other values with another library, so a failing round number need not carry over.
    std::mt19937 random(404);
    for (int round = 0; round < 300; ++round) {
        LevelEditor stroked, clicked;
        // The second argument goes 0, 5, 10 up to 195 and starts again every 40 rounds, while the
        // seed differs in each round.
        const ClickedLevel start = PlayRandomClicks(static_cast<unsigned>(round), round % 40 * 5);
        // The start board is loaded, not clicked together in the editors, so the history starts
        // empty and a single undo has to lead back to it.
        stroked.Load(start.grid);
        clicked.Load(start.grid);
        const int slot = RandomClick(random, stroked.Palette()).slot;
        stroked.Select(slot);
        clicked.Select(slot);
        stroked.BeginStroke();
        std::optional<Cell> last;
        // Kept for the whole stroke, also across gaps, since a cell placed before the pointer left
        // the board is not placed again when it comes back.
        std::set<std::pair<int, int>> placed;
        for (int move = 0; move < 6; ++move) {
            std::optional<Cell> point;
            // About one move in six leaves the point empty, which stands for the pointer being off
            // the board.
            if (random() % 6)
                point =
                    Cell{std::uniform_int_distribution(1, 12)(random), std::uniform_int_distribution(0, 17)(random)};
            stroked.StrokeTo(Middle(point));
            if (!point) {
                // Forgetting the last point makes the next one start alone, with no line across
                // the gap.
                last.reset();
                continue;
            }
            for (const Cell& cell :
                 last ? CellsOnSegment(CentreOf(*last), CentreOf(*point)) : std::vector<Cell>{*point}) {
                // Row 1 is skipped, but the points there still count as ends of lines, so a line
                // from row 1 down into the board fills the rows below it.
                if (cell.row == 1 || !placed.insert({cell.row, cell.column}).second) continue;
                // Placing the player or the exit moves the selection away from the slot, which
                // stops all later clicks, just as the stroke must stop.
                if (clicked.Palette().SelectedSlot() == slot) clicked.PlaceAt({cell.row, cell.column});
            }
            last = point;
        }
        stroked.EndStroke();
        ASSERT_EQ(StateOf(stroked), StateOf(clicked)) << "round " << round;
        // The clicks may have left many steps where the stroke left one, so only whether there is
        // a step at all can be compared. A stroke that changes nothing leaves none.
        ASSERT_EQ(stroked.CanUndo(), clicked.CanUndo()) << "round " << round;
        if (stroked.CanUndo()) {
            stroked.Undo();
            ASSERT_EQ(stroked.Grid(), start.grid) << "one step, round " << round;
        }
    }
}

TEST(Strokes, AFastMoveFillsTheLineBetweenTwoPoints) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.BeginStroke();
    editor.StrokeTo(CentreOf(Cell{3, 2}));
    const Changed jump = editor.StrokeTo(CentreOf(Cell{9, 14}));
    const std::vector<Cell> line = CellsOnSegment(CentreOf({3, 2}), CentreOf({9, 14}));
    // The start cell, 12 column crossings and 6 row crossings make 19. A line that stepped
    // diagonally would have only 13 cells and leave gaps at the corners.
    ASSERT_EQ(line.size(), 19u) << "12 columns and 6 rows crossed, each a cell";
    // The first cell is left out because the StrokeTo before the jump already placed it.
    EXPECT_EQ(jump.cells, std::vector<Cell>(line.begin() + 1, line.end()));
    EXPECT_TRUE(editor.StrokeTo(CentreOf(Cell{9, 14})).cells.empty());
    const Changed along = editor.StrokeTo(CentreOf(Cell{9, 10}));
    EXPECT_EQ(along.cells, (std::vector<Cell>{{9, 12}, {9, 11}, {9, 10}})) << "9,13 was on the line";
    EXPECT_TRUE(editor.StrokeTo(CentreOf(Cell{9, 14})).cells.empty()) << "no cell twice in one stroke";
    editor.EndStroke();
    LevelGrid expected;
    for (const Cell& cell : line) expected.Set(cell.row, cell.column, 1);
    for (int column = 10; column <= 13; ++column) expected.Set(9, column, 1);
    EXPECT_EQ(editor.Grid(), expected);
}

TEST(Strokes, APlayerStrokeStopsOnceThePlayerIsPlaced) {
    LevelEditor editor = DirtRows();
    editor.Select(kPlayerSlot);
    editor.BeginStroke();
    editor.StrokeTo(CentreOf(Cell{5, 2}));
    // Passes 5,3 to 5,9 with the blank selected, so a stroke that followed the current selection
    // would wipe dirt here.
    editor.StrokeTo(CentreOf(Cell{5, 9}));
    editor.StrokeTo(CentreOf(Cell{6, 9}));
    editor.EndStroke();
    LevelGrid expected = DirtRows().Grid();
    expected.Set(5, 2, kPlayer);
    EXPECT_EQ(editor.Grid(), expected) << "nothing placed after the player, not even the blank now selected";
    EXPECT_FALSE(editor.Palette().Enabled(kPlayerSlot));
    EXPECT_EQ(editor.Palette().SelectedSlot(), kBlankSlot);

    // The same for the exit.
    editor.Select(kExitSlot);
    Stroke(editor, {Cell{6, 3}, Cell{6, 10}});
    expected.Set(6, 3, kExit);
    EXPECT_EQ(editor.Grid(), expected);
}

TEST(Strokes, LeavingTheBoardAndComingBackGoesOnWithoutBridgingTheGap) {
    LevelEditor editor;
    editor.Select(kBallSlot);
    editor.BeginStroke();
    editor.StrokeTo(CentreOf(Cell{5, 2}));
    EXPECT_TRUE(editor.StrokeTo(std::nullopt).cells.empty());
    EXPECT_TRUE(editor.StrokeTo(CentreOf(Cell{13, 4})).cells.empty()) << "below the board is off it too";
    EXPECT_TRUE(editor.InStroke());
    // The first point after the gap stands alone, and the next one is joined to it through 5,10.
    // Columns 3 to 8 must stay empty.
    editor.StrokeTo(CentreOf(Cell{5, 9}));
    editor.StrokeTo(CentreOf(Cell{5, 11}));
    editor.EndStroke();
    EXPECT_FALSE(editor.InStroke());
    LevelGrid expected;
    for (int column : {2, 9, 10, 11}) expected.Set(5, column, kBall);
    EXPECT_EQ(editor.Grid(), expected);
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{}) << "still one step";
}

TEST(Strokes, RowOneTakesNothing) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    // The last leg, from 4,6 up to 1,9, is an exact diagonal through the centres of 3,7 and 2,8,
    // which is why 2,8 can be checked below.
    const Changed changed = Stroke(editor, {Cell{1, 3}, Cell{1, 6}, Cell{4, 6}, Cell{1, 9}});
    for (const Cell& cell : changed.cells) EXPECT_NE(cell.row, 1) << cell;
    for (int column = 0; column <= 17; ++column) EXPECT_EQ(editor.Grid().At(1, column), kWall) << column;
    EXPECT_EQ(editor.Grid().At(2, 6), 1);
    EXPECT_EQ(editor.Grid().At(4, 6), 1);
    EXPECT_EQ(editor.Grid().At(2, 8), 1);

    // A stroke only over row 1 and a click on it leave no step.
    LevelEditor untouched;
    untouched.Select(kDirtSlot);
    EXPECT_TRUE(Stroke(untouched, {Cell{1, 3}, Cell{1, 12}}).cells.empty());
    EXPECT_TRUE(untouched.PlaceAt({1, 5}).cells.empty());
    // Row 0 and column 18 lie just outside the board, whose columns end at 17; such clicks must be
    // refused without leaving a step.
    EXPECT_TRUE(untouched.PlaceAt({0, 5}).cells.empty());
    EXPECT_TRUE(untouched.PlaceAt({5, 18}).cells.empty());
    EXPECT_FALSE(untouched.CanUndo());
    EXPECT_EQ(untouched.Grid(), LevelGrid{});
}

TEST(Strokes, AStrokePlacesOnlyTheSlotSelectedAtItsStart) {
    LevelEditor editor;
    editor.Select(kBallSlot);
    editor.BeginStroke();
    editor.StrokeTo(CentreOf(Cell{5, 2}));
    editor.Select(kDirtSlot);  // not from the window, which holds the pointer; the stroke is over
    editor.StrokeTo(CentreOf(Cell{5, 3}));
    // The selection has already ended the stroke, so this also checks that ending it once more
    // does no harm.
    editor.EndStroke();
    EXPECT_EQ(editor.Grid().At(5, 2), kBall);
    // Dirt would read 1 here, so this shows that the move after the selection placed nothing.
    EXPECT_EQ(editor.Grid().At(5, 3), 2);
}

}  // namespace
