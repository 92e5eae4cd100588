// Lines and fills: a Ctrl+drag's cells and a Ctrl+click's region, each placed as clicks in their
// order would place them, as one step.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/LevelEditor.h"
#include "tests/support/EditorSteps.h"
#include "tests/support/PlacementCases.h"
#include "tests/support/PrintCell.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// A board drawn row by row, row 1 first. Each region char has the code of its plain twin and
// marks a cell that a fill must take: '#' wall, ':' blank, '@' player.
using Map = std::array<std::string_view, LevelGrid::kRows>;

// A marked char and its plain twin give the same code, so one map describes both the board to
// start from and the region expected of the fill.
TileCode CodeOf(char c) {
    switch (c) {
        case 'W':
        case '#': return kWall;
        case '.':
        case ':': return kBlank;
        case 'd': return 1;
        case 'P':
        case '@': return kPlayer;
        case 'E': return kExit;
        case 'r': return 6;
        // ADD_FAILURE fails the test without leaving the function, so a value must still be
        // returned; blank lets the rest of the map be built.
        default: ADD_FAILURE() << "no tile for '" << c << "'"; return kBlank;
    }
}

LevelGrid GridOf(const Map& map) {
    LevelGrid grid;
    // Map rows count from 0 and board rows from 1, hence row - 1. A map row that is too short
    // makes at() throw instead of being read past its end.
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) grid.Set(row, column, CodeOf(map[row - 1].at(column)));
    return grid;
}

// Scans row by row and left to right, so the cells come out in reading order. The fill test
// compares the list as it stands, order included.
std::vector<Cell> Marked(const Map& map) {
    std::vector<Cell> cells;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column)
            if (std::string_view("#:@").find(map[row - 1].at(column)) != std::string_view::npos)
                cells.push_back({row, column});
    return cells;
}

LevelEditor Opened(const LevelGrid& grid, int slot) {
    LevelEditor editor;
    // Load comes before Select because it may change the palette: a player on the board disables
    // the player's slot, and the Select after it is then ignored. Load also empties the history,
    // so a later CanUndo speaks of the tested action alone.
    editor.Load(grid);
    editor.Select(slot);
    return editor;
}

// Two editors start alike; one draws the line, the other clicks the listed cells in turn, and both
// must end in the same state. The list is shorter than the line where cells take nothing: from 4,9
// up to 1,9 it stops at 2,9. With the player in the hand it ends after the first cell, since one
// player uses up the slot; the blank that is then in the hand is not drawn on.
TEST(Lines, ALineEqualsClicksOnItsCellsFromThePressedEnd) {
    const struct {
        const char* name;
        bool placed;  // over Placed(): the player at 5,5, the exit at 12,8; else dirt rows 4 to 6
        int slot;
        Cell from, to;
        // The order matters as well as the cells, since Line must report its cells from the
        // pressed end. In the tie case from 8,2 to 9,4, column 3 lies at row 8.5 and goes to row
        // 9, the released end's row.
        std::vector<Cell> clicks;
    } cases[] = {
        {"a diagonal of 8, down and right",
         false,
         kBallSlot,
         {3, 2},
         {10, 9},
         {{3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 6}, {8, 7}, {9, 8}, {10, 9}}},
        {"up and left", false, kBallSlot, {9, 9}, {7, 7}, {{9, 9}, {8, 8}, {7, 7}}},
        {"down and left", false, kBallSlot, {7, 9}, {9, 7}, {{7, 9}, {8, 8}, {9, 7}}},
        {"up and right", false, kBallSlot, {9, 7}, {7, 9}, {{9, 7}, {8, 8}, {7, 9}}},
        {"left along a row over the dirt", false, kBlankSlot, {5, 6}, {5, 3}, {{5, 6}, {5, 5}, {5, 4}, {5, 3}}},
        {"right along a row into the side wall",
         false,
         kBallSlot,
         {8, 14},
         {8, 17},
         {{8, 14}, {8, 15}, {8, 16}, {8, 17}}},
        {"down a column into the bottom row", false, kEnemyDownSlot, {10, 3}, {12, 3}, {{10, 3}, {11, 3}, {12, 3}}},
        {"along the bottom row, which stays wall",
         false,
         kBallSlot,
         {12, 2},
         {12, 6},
         {{12, 2}, {12, 3}, {12, 4}, {12, 5}, {12, 6}}},
        {"dirt over the dirt of row 5 and on", false, kDirtSlot, {5, 14}, {7, 16}, {{5, 14}, {6, 15}, {7, 16}}},
        {"up a column into row 1, which takes nothing", false, kDirtSlot, {4, 9}, {1, 9}, {{4, 9}, {3, 9}, {2, 9}}},
        {"diagonally into row 1", false, kBallSlot, {3, 3}, {1, 5}, {{3, 3}, {2, 4}}},
        {"only row 1", false, kBallSlot, {1, 3}, {1, 9}, {}},
        {"a shallow line with a tie toward the release", false, kBallSlot, {8, 2}, {9, 4}, {{8, 2}, {9, 3}, {9, 4}}},
        {"one cell", false, kBallSlot, {8, 8}, {8, 8}, {{8, 8}}},
        {"the player's slot: the player once, then nothing", false, kPlayerSlot, {7, 2}, {7, 8}, {{7, 2}}},
        {"the exit's slot down into the bottom row: once", false, kExitSlot, {10, 5}, {12, 7}, {{10, 5}}},
        {"blank through the player's cell frees its slot and goes on",
         true,
         kBlankSlot,
         {5, 2},
         {5, 8},
         {{5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {5, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new editor at each call, so the drawn and the clicked one share nothing and
        // differ just by what is done to them.
        const auto start = [&] {
            LevelEditor editor = c.placed ? Placed() : DirtRows();
            editor.Select(c.slot);
            return editor;
        };
        LevelEditor drawn = start(), clicked = start();
        const State before = StateOf(drawn);
        // LineChanges answers what a line would change without drawing it, so it has to be asked
        // before Line and must leave the state as it was.
        const std::vector<Cell> marked = drawn.LineChanges(c.from, c.to);
        EXPECT_EQ(StateOf(drawn), before) << "only asked";
        const Changed changed = drawn.Line(c.from, c.to);
        for (const Cell& cell : c.clicks) clicked.PlaceAt({cell.row, cell.column});
        EXPECT_EQ(StateOf(drawn), StateOf(clicked));
        // The two lists differ in meaning. LineChanges names the cells whose tile ends up
        // different, while Line reports the cells it placed on, even where the tile stays the
        // same.
        EXPECT_EQ(marked, DifferingCells(before.grid, clicked.Grid())) << "the cells the line changes";
        EXPECT_EQ(changed.cells, c.clicks) << "each cell placed once, from the pressed end";
        // A line that changes nothing, such as one lying wholly in row 1, leaves no step. Then
        // there is nothing to undo, and the state must equal the one before.
        if (drawn.CanUndo()) {
            drawn.Undo();
            EXPECT_EQ(StateOf(drawn), before) << "the whole line is one step";
            // The clicks make the same board, but the line has to go in a single undo, however
            // many cells it took.
            EXPECT_FALSE(drawn.CanUndo());
            drawn.Redo();
            EXPECT_EQ(StateOf(drawn).grid, StateOf(clicked).grid);
            EXPECT_EQ(PaletteDifference(drawn.Palette(), clicked.Palette()), "");
        } else {
            EXPECT_EQ(StateOf(drawn), before);
        }
    }
}

// A line with an end off the board is dropped whole, not cut at the edge: from 3,3 to 13,5 not
// even 3,3 is placed. Row 0 and column 18 are just outside, as rows run 1 to 12 and columns 0 to
// 17.
TEST(Lines, AnEndOffTheBoardPlacesNothing) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    EXPECT_TRUE(editor.Line({3, 3}, {13, 5}).cells.empty());
    EXPECT_TRUE(editor.Line({0, 3}, {5, 5}).cells.empty());
    EXPECT_TRUE(editor.Line({3, 3}, {5, 18}).cells.empty());
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_FALSE(editor.CanUndo());
}

// The walled box spans rows 3 to 7 and columns 3 to 8, with the player inside at 5,5. Below it,
// four walls enclose the blank at 9,10, which touches the outer blanks at its corners alone. The
// maps of the fill test below mark their regions on this same drawing in the first five cases.
const Map kBox = {
    "WWWWWWWWWWWWWWWWWW",  //
    "W................W",  //
    "W..WWWWWW........W",  //
    "W..W....W........W",  //
    "W..W.P..W........W",  //
    "W..W....W........W",  //
    "W..WWWWWW........W",  //
    "W.........W......W",  //
    "W........W.W.....W",  //
    "W.........W......W",  //
    "W................W",  //
    "WWWWWWWWWWWWWWWWWW",  //
};

// A region grows from the clicked cell through side neighbours with the same code, never through
// corners and never into the border. Clicking 6,7 in the box takes the 4 + 3 + 4 = 11 blanks round
// the player. Clicking the wall at 8,5 takes column 5 from row 6 to row 11 and stops there, though
// row 12 is wall too.
TEST(Fills, TheRegionTakesTheTileInReadingOrderAsClicksWould) {
    const struct {
        const char* name;
        // Holds the starting board and, by its marked chars, the cells expected to take the tile.
        Map map;
        // The clicked cell need not come first in the result: a click on 6,7 still yields a list
        // that begins at 4,4.
        Cell cell;
        int slot;
    } cases[] = {
        {"bounded by walls, round the player",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W..WWWWWW........W",  //
             "W..W::::W........W",  //
             "W..W:P::W........W",  //
             "W..W::::W........W",  //
             "W..WWWWWW........W",  //
             "W.........W......W",  //
             "W........W.W.....W",  //
             "W.........W......W",  //
             "W................W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {6, 7},
         kDirtSlot},
        {"everything outside the box, not a cell met only at its corners",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W::::::::::::::::W",  //
             "W::WWWWWW::::::::W",  //
             "W::W....W::::::::W",  //
             "W::W.P..W::::::::W",  //
             "W::W....W::::::::W",  //
             "W::WWWWWW::::::::W",  //
             "W:::::::::W::::::W",  //
             "W::::::::W.W:::::W",  //
             "W:::::::::W::::::W",  //
             "W::::::::::::::::W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {11, 16},
         kBallSlot},
        {"the cell met only at its corners, alone",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W..WWWWWW........W",  //
             "W..W....W........W",  //
             "W..W.P..W........W",  //
             "W..W....W........W",  //
             "W..WWWWWW........W",  //
             "W.........W......W",  //
             "W........W:W.....W",  //
             "W.........W......W",  //
             "W................W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {9, 10},
         6},
        {"the box's walls, which the player's cell does not join",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W..######........W",  //
             "W..#....#........W",  //
             "W..#.P..#........W",  //
             "W..#....#........W",  //
             "W..######........W",  //
             "W.........W......W",  //
             "W........W.W.....W",  //
             "W.........W......W",  //
             "W................W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {3, 3},
         14},
        {"the player's cell alone",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W..WWWWWW........W",  //
             "W..W....W........W",  //
             "W..W.@..W........W",  //
             "W..W....W........W",  //
             "W..WWWWWW........W",  //
             "W.........W......W",  //
             "W........W.W.....W",  //
             "W.........W......W",  //
             "W................W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {5, 5},
         kDirtSlot},
        // The bottom row is border: walls that meet only through it are apart.
        {"walls that meet only through row 12, never through the side columns",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W................W",  //
             "WW...............W",  //
             "W................W",  //
             "W....#...........W",  //
             "W....#...........W",  //
             "W....#......WW...W",  //
             "W....#...........W",  //
             "W....#...........W",  //
             "W....#..........WW",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {8, 5},
         6},
        {"dirt on a row-11 wall, the other row-11 wall left",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W..#........W....W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {11, 3},
         kDirtSlot},
        {"a wall that only touches the side column, alone",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W................W",  //
             "W#...............W",  //
             "W................W",  //
             "W....W...........W",  //
             "W....W...........W",  //
             "W....W......WW...W",  //
             "W....W...........W",  //
             "W....W...........W",  //
             "W....W..........WW",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {4, 1},
         6},
        {"blank up to row 12 of an opened level, whose blanks stay",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "W................W",  //
             "WWWWWWWWWWWWWWWWWW",  //
             "W::::WWWWWWWWWWWWW",  //
             "W::::WWWWWWWWWWWWW",  //
             "W...WWWWWWWWWWWWWW",  //
         },
         {10, 2},
         kDirtSlot},
        {"the whole interior",
         {
             "WWWWWWWWWWWWWWWWWW",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "W::::::::::::::::W",  //
             "WWWWWWWWWWWWWWWWWW",  //
         },
         {7, 7},
         kDirtSlot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelGrid start = GridOf(c.map);
        LevelEditor filled = Opened(start, c.slot), clicked = Opened(start, c.slot);
        const State before = StateOf(filled);
        const std::vector<Cell> region = Marked(c.map);
        // A map without marks would expect an empty fill, which these cases are not about. ASSERT
        // leaves the test at once, so the cases after a failing one do not run.
        ASSERT_FALSE(region.empty());
        const Changed changed = filled.Fill(c.cell);
        // Placing tile by tile gives the reference state by the ordinary click rules, so the fill
        // has to match them in the palette as well as on the board.
        for (const Cell& cell : region) clicked.PlaceAt({cell.row, cell.column});
        EXPECT_EQ(StateOf(filled), StateOf(clicked));
        EXPECT_EQ(changed.cells, region) << "the region's cells, each once, in reading order";
        // Asserted because the undo and redo checks below mean nothing unless the fill left a
        // step.
        ASSERT_TRUE(filled.CanUndo());
        filled.Undo();
        EXPECT_EQ(StateOf(filled), before) << "the whole fill is one step";
        // Load emptied the history, so a step remaining here would mean that the fill was recorded
        // in pieces.
        EXPECT_FALSE(filled.CanUndo());
        filled.Redo();
        EXPECT_EQ(filled.Grid(), clicked.Grid());
        EXPECT_EQ(PaletteDifference(filled.Palette(), clicked.Palette()), "");
    }
}

// On the initial board the inner blanks are one region of 10 * 16 = 160 cells, so a fill begun in
// its last cell must equal a rectangle drawn from corner to corner.
TEST(Fills, TheWholeInteriorIsTheInnerRectangle) {
    LevelEditor filled, drawn;
    filled.Select(kDirtSlot);
    drawn.Select(kDirtSlot);
    filled.Fill({11, 16});
    drawn.Rectangle({2, 1}, {11, 16});
    EXPECT_EQ(StateOf(filled), StateOf(drawn));
}

// The player and the exit go on the clicked cell alone; a cell of the border (row 1, row 12,
// column 0, column 17), and a cell that holds the tile already, take nothing and leave no step.
TEST(Fills, ThePlayerAndTheExitFillOneCellAndTheBorderNone) {
    struct Case {
        std::string name;
        int slot;
        Cell cell;
        // True where the fill must do what a single click does, false where it must do nothing at
        // all.
        bool placesAsAClick;
    };
    std::vector<Case> cases = {
        {"the player on a blank of the box's region", kPlayerSlot, {4, 4}, true},
        {"the exit on a blank of row 11", kExitSlot, {11, 6}, true},
        {"the exit on the bottom row's walls", kExitSlot, {12, 6}, false},
        {"row 1", kDirtSlot, {1, 6}, false},
        {"the left column", kDirtSlot, {7, 0}, false},
        {"the right column", kBallSlot, {12, 17}, false},
        {"a bottom-row wall", kDirtSlot, {12, 3}, false},
        {"a blank of the bottom row", kDirtSlot, {12, 14}, false},
        {"blank on blank", kBlankSlot, {2, 2}, false},
        {"wall on the box's wall", kWallSlot, {3, 3}, false},
        {"off the board", kDirtSlot, {13, 3}, false},
    };
    // Tries the 56 border cells with four slots, 224 cases. The player and the exit are among them
    // since they take the one-cell path and must be refused on the border too, even where a blank
    // stands.
    for (const int slot : {kDirtSlot, kBlankSlot, kPlayerSlot, kExitSlot})
        for (int row = 1; row <= 12; ++row)
            for (int column = 0; column <= 17; ++column)
                if (row == 1 || row == 12 || column == 0 || column == 17)
                    cases.push_back({"slot " + std::to_string(slot) + " on border cell " + std::to_string(row) + "," +
                                         std::to_string(column),
                                     slot,
                                     {row, column},
                                     false});
    // The box with no player, and a blank in the bottom row as an opened level may have it.
    LevelGrid noPlayer = GridOf(kBox);
    // With the player left on the board, Load would disable its slot and Opened could not select
    // it, so the player's cases would run with blank in the hand.
    noPlayer.Set(5, 5, kBlank);
    // A blank here touches the blanks of row 11, so a fill that looked at the tile and not at the
    // position would take it.
    noPlayer.Set(12, 14, kBlank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both editors are opened anew for each case, so no placed player, disabled slot or step
        // carries over to the next.
        LevelEditor filled = Opened(noPlayer, c.slot), clicked = Opened(noPlayer, c.slot);
        const State before = StateOf(filled);
        const Changed changed = filled.Fill(c.cell);
        if (c.placesAsAClick) {
            // The click is made inside the check, and the state comparison after it depends on
            // that: without it the second editor would still be at its start.
            EXPECT_EQ(changed.cells, clicked.PlaceAt({c.cell.row, c.cell.column}).cells);
            EXPECT_EQ(StateOf(filled), StateOf(clicked));
            // Placing the player or the exit by a fill uses up its slot just as a click does.
            EXPECT_FALSE(filled.Palette().Enabled(c.slot));
            filled.Undo();
            EXPECT_FALSE(filled.CanUndo());
        } else {
            EXPECT_TRUE(changed.cells.empty());
            // A fill that takes nothing must not record an empty step, or the next Undo would seem
            // to do nothing.
            EXPECT_FALSE(filled.CanUndo());
        }
        // Holds for both branches: after the undo where a tile was placed, and directly where none
        // was.
        EXPECT_EQ(StateOf(filled), before);
    }
}

TEST(Fills, AFillInTheMiddleOfAStrokeEndsItFirst) {
    LevelEditor editor;
    editor.Select(kBallSlot);
    editor.BeginStroke();
    // Strokes follow the pointer in board units and not in cells, hence the centre of 5,5.
    editor.StrokeTo(CentreOf({5, 5}));
    editor.Fill({9, 9});
    EXPECT_FALSE(editor.InStroke());
    // The ended stroke must ignore further pointer moves. A ball placed here would become the
    // latest change, and the Undo below would take that back instead of the fill.
    EXPECT_TRUE(editor.StrokeTo(CentreOf({5, 6})).cells.empty());
    // One undo takes back the fill alone: 9,9 is blank again while the ball of the stroke stays at
    // 5,5.
    editor.Undo();
    EXPECT_EQ(editor.Grid().At(9, 9), kBlank);
    EXPECT_EQ(editor.Grid().At(5, 5), kBall) << "the stroke was a step of its own";
}

}  // namespace
