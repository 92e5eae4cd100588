// The level being edited: clicks and strokes under the placement rules, undo and redo against a
// replay of the steps still done, New, Open, the saved state, and what the history holds.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "BoardQueries.h"
#include "CellLine.h"
#include "ClickStreams.h"
#include "LevelEditor.h"
#include "PlacementCases.h"
#include "PrintCell.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// What differs between two palettes, or empty text.
std::string PaletteDifference(const Palette& actual, const Palette& expected, bool selection = true) {
    std::ostringstream out;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (actual.Enabled(slot) != expected.Enabled(slot)) out << "slot " << slot << " enabled; ";
        if (selection && actual.Selected(slot) != expected.Selected(slot)) out << "slot " << slot << " selected; ";
    }
    return out.str();
}

struct State {
    LevelGrid grid;
    Palette palette;
    friend bool operator==(const State&, const State&) = default;
};
State StateOf(const LevelEditor& editor) { return {editor.Grid(), editor.Tiles()}; }

// A board with dirt along rows 4 to 6, inside the walls, and nothing to undo.
LevelEditor DirtRows() {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    for (int row = 4; row <= 6; ++row)
        for (int column = 1; column <= 16; ++column) editor.Click(row, column);
    LevelEditor fresh;
    fresh.Load(editor.Grid());
    fresh.Select(kDirtSlot);
    return fresh;
}

// The pointer in the middle of a cell, or off the board.
std::optional<BoardPoint> Middle(std::optional<Cell> cell) {
    return cell ? std::optional(CentreOf(*cell)) : std::nullopt;
}

Changed Stroke(LevelEditor& editor, const std::vector<std::optional<Cell>>& points) {
    Changed changed;
    editor.BeginStroke();
    for (const auto& point : points) {
        const Changed now = editor.StrokeTo(Middle(point));
        changed.cells.insert(changed.cells.end(), now.cells.begin(), now.cells.end());
    }
    editor.EndStroke();
    return changed;
}

// ---- clicks and strokes ----

class ClickOrPress : public testing::TestWithParam<PlacementCase> {};

// A click is PlaceTile and one step; a press and release on one cell gives exactly the same.
TEST_P(ClickOrPress, BothGiveWhatPlaceTileGives) {
    const PlacementCase& c = GetParam();
    LevelGrid grid;
    Palette palette;
    LevelEditor clicked, pressed;
    for (const Click& click : c.before) {
        palette.Select(click.slot);
        PlaceTile(grid, palette, click.row, click.column);
        for (LevelEditor* editor : {&clicked, &pressed}) {
            editor->Select(click.slot);
            editor->Click(click.row, click.column);
        }
    }
    const State before = StateOf(clicked);
    palette.Select(c.click.slot);
    PlaceTile(grid, palette, c.click.row, c.click.column);
    clicked.Select(c.click.slot);
    pressed.Select(c.click.slot);

    const Changed click = clicked.Click(c.click.row, c.click.column);
    const Changed press = Stroke(pressed, {Cell{c.click.row, c.click.column}});

    EXPECT_EQ(clicked.Grid(), grid);
    EXPECT_EQ(PaletteDifference(clicked.Tiles(), palette), "");
    EXPECT_EQ(StateOf(pressed), StateOf(clicked));
    EXPECT_EQ(click.cells, (std::vector<Cell>{{c.click.row, c.click.column}})) << "the clicked cell is repainted";
    EXPECT_EQ(press.cells, click.cells);
    // One step each, back to the board and palette before it (the slot selected for it included).
    clicked.Undo();
    pressed.Undo();
    State expected = before;
    expected.palette.Select(c.click.slot);
    EXPECT_EQ(clicked.Grid(), before.grid);
    EXPECT_EQ(PaletteDifference(clicked.Tiles(), expected.palette), "");
    EXPECT_EQ(StateOf(pressed), StateOf(clicked));
    EXPECT_EQ(clicked.CanUndo(), !c.before.empty());
    EXPECT_EQ(pressed.CanUndo(), !c.before.empty());
}

INSTANTIATE_TEST_SUITE_P(Clicks, ClickOrPress, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(Strokes, AStrokeEqualsClicksOnEachOfItsCellsInOrder) {
    // Along row 5, down column 9 into the bottom row and back up: the player slot is given up in
    // the middle, on the first cell of rows 2 to 11 after the wall-only bottom row.
    const struct {
        const char* name;
        int slot;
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
        for (const Cell& cell : c.placed) clicked.Click(cell.row, cell.column);
        EXPECT_EQ(StateOf(stroked), StateOf(clicked));
        EXPECT_EQ(changed.cells, c.placed) << "each cell placed once, in order";
        stroked.Undo();
        EXPECT_EQ(StateOf(stroked).grid, DirtRows().Grid()) << "the whole stroke is one step";
        EXPECT_FALSE(stroked.CanUndo());
    }
}

// Random strokes on random boards: the same as clicks, in order, on each cell of rows 2 to 12 that
// the lines between the points cross for the first time, up to the click that gives up the slot.
TEST(Strokes, RandomStrokesEqualTheirClicks) {
    std::mt19937 random(404);
    for (int round = 0; round < 300; ++round) {
        LevelEditor stroked, clicked;
        const ClickedLevel start = PlayRandomClicks(static_cast<unsigned>(round), round % 40 * 5);
        stroked.Load(start.grid);
        clicked.Load(start.grid);
        const int slot = RandomClick(random, stroked.Tiles()).slot;
        stroked.Select(slot);
        clicked.Select(slot);
        stroked.BeginStroke();
        std::optional<Cell> last;
        std::set<std::pair<int, int>> placed;
        for (int move = 0; move < 6; ++move) {
            std::optional<Cell> point;
            if (random() % 6)
                point =
                    Cell{std::uniform_int_distribution(1, 12)(random), std::uniform_int_distribution(0, 17)(random)};
            stroked.StrokeTo(Middle(point));
            if (!point) {
                last.reset();
                continue;
            }
            for (const Cell& cell :
                 last ? CellsOnSegment(CentreOf(*last), CentreOf(*point)) : std::vector<Cell>{*point}) {
                if (cell.row == 1 || !placed.insert({cell.row, cell.column}).second) continue;
                if (clicked.Tiles().SelectedSlot() == slot) clicked.Click(cell.row, cell.column);
            }
            last = point;
        }
        stroked.EndStroke();
        ASSERT_EQ(StateOf(stroked), StateOf(clicked)) << "round " << round;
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
    ASSERT_EQ(line.size(), 19u) << "12 columns and 6 rows crossed, each a cell";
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
    editor.StrokeTo(CentreOf(Cell{5, 9}));
    editor.StrokeTo(CentreOf(Cell{6, 9}));
    editor.EndStroke();
    LevelGrid expected = DirtRows().Grid();
    expected.Set(5, 2, kPlayer);
    EXPECT_EQ(editor.Grid(), expected) << "nothing placed after the player, not even the blank now selected";
    EXPECT_FALSE(editor.Tiles().Enabled(kPlayerSlot));
    EXPECT_EQ(editor.Tiles().SelectedSlot(), kBlankSlot);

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
    EXPECT_TRUE(untouched.Click(1, 5).cells.empty());
    EXPECT_TRUE(untouched.Click(0, 5).cells.empty());
    EXPECT_TRUE(untouched.Click(5, 18).cells.empty());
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
    editor.EndStroke();
    EXPECT_EQ(editor.Grid().At(5, 2), kBall);
    EXPECT_EQ(editor.Grid().At(5, 3), 2);
}

TEST(Editor, SelectIgnoresDisabledSlots) {
    LevelEditor editor;
    editor.Select(8);
    editor.Select(-1);
    editor.Select(16);
    EXPECT_EQ(editor.Tiles().SelectedSlot(), kBlankSlot);
    editor.Select(kPlayerSlot);
    editor.Click(3, 3);
    editor.Select(kPlayerSlot);
    EXPECT_EQ(editor.Tiles().SelectedSlot(), kBlankSlot);
}

// ---- right-clicks and rectangles ----

// An opened level: dirt at 4,4, the player at 5,5, the exit at 12,8 (or at 7,8), and the second
// enemy kind at 6,6; the ball in the hand.
LevelEditor Placed(bool exitInside = false) {
    LevelGrid grid;
    grid.Set(4, 4, 1);
    grid.Set(5, 5, kPlayer);
    grid.Set(exitInside ? 7 : 12, 8, kExit);
    grid.Set(6, 6, 61);
    LevelEditor editor;
    editor.Load(grid);
    editor.Select(kBallSlot);
    return editor;
}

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
        EXPECT_EQ(editor.Tiles().SelectedSlot(), c.selected);
        if (c.cell.row <= 12) {
            EXPECT_EQ(editor.Grid().At(c.cell.row, c.cell.column), c.code);
        }
        EXPECT_EQ(editor.CanUndo(), c.step);
        if (c.step) {
            EXPECT_TRUE(editor.Tiles().Enabled(c.selected)) << "the lifted tile's slot is on again";
            // The lift is what the rules give: blank clicked there, then the freed slot chosen.
            LevelEditor clicked = Placed(c.exitInside);
            clicked.Select(kBlankSlot);
            clicked.Click(c.cell.row, c.cell.column);
            clicked.Select(c.selected);
            EXPECT_EQ(StateOf(editor), StateOf(clicked));
            editor.Undo();
            EXPECT_EQ(StateOf(editor), before) << "the tile back on the board, the ball back in the hand";
            editor.Redo();
            EXPECT_EQ(editor.Tiles().SelectedSlot(), c.selected);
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
    EXPECT_FALSE(editor.Tiles().Enabled(kPlayerSlot));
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
TEST(Rectangles, ARectangleEqualsClicksOnItsCellsInReadingOrder) {
    const struct {
        const char* name;
        int slot;
        Cell corner, opposite;
        std::vector<Cell> clicks;
    } cases[] = {
        {"ball, pressed top left", kBallSlot, {4, 2}, {5, 4}, {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3}, {5, 4}}},
        {"ball, pressed bottom left", kBallSlot, {5, 2}, {4, 4}, {{4, 2}, {4, 3}, {4, 4}, {5, 2}, {5, 3}, {5, 4}}},
        {"blank, pressed bottom right", kBlankSlot, {5, 5}, {4, 4}, {{4, 4}, {4, 5}, {5, 4}, {5, 5}}},
        {"dirt from row 1 over a side wall", kDirtSlot, {1, 16}, {2, 17}, {{2, 16}, {2, 17}}},
        {"into the bottom row", kEnemyDownSlot, {11, 3}, {12, 4}, {{11, 3}, {11, 4}, {12, 3}, {12, 4}}},
        {"only row 1", kDirtSlot, {1, 2}, {1, 9}, {}},
        {"the player once, then nothing", kPlayerSlot, {6, 2}, {7, 3}, {{6, 2}}},
        {"the exit once, then nothing", kExitSlot, {11, 7}, {12, 9}, {{11, 7}}},
        {"one cell", kBallSlot, {8, 8}, {8, 8}, {{8, 8}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor drawn = DirtRows(), clicked = DirtRows();
        drawn.Select(c.slot);
        clicked.Select(c.slot);
        const Changed changed = drawn.Rectangle(c.corner, c.opposite);
        for (const Cell& cell : c.clicks) clicked.Click(cell.row, cell.column);
        EXPECT_EQ(StateOf(drawn), StateOf(clicked));
        EXPECT_EQ(changed.cells, c.clicks) << "each cell placed once, in reading order";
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
    EXPECT_TRUE(editor.Rectangle({3, 3}, {13, 5}).cells.empty());
    EXPECT_TRUE(editor.Rectangle({0, 3}, {5, 5}).cells.empty());
    EXPECT_TRUE(editor.Rectangle({3, -1}, {5, 5}).cells.empty());
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_FALSE(editor.CanUndo());
}

TEST(Rectangles, TheWholeBoardIsOneStep) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.Rectangle({12, 17}, {1, 0});
    for (int row = 2; row <= 11; ++row)
        for (int column = 0; column <= 17; ++column)
            EXPECT_EQ(editor.Grid().At(row, column), column == 0 || column == 17 ? kWall : 1) << row << "," << column;
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_FALSE(editor.CanUndo());
}

// ---- undo and redo ----

// One user step: the slot selected for it, then a click, a stroke, a rectangle or a right-click.
enum class Action { Click, Stroke, Rectangle, Pick };
struct Recipe {
    int slot;
    std::vector<std::optional<Cell>> points;  // the cell, the stroke's points, the two corners
    Action action;
    State before, after;  // what the editor showed right before (slot selected) and after it
};

void Play(LevelEditor& editor, const Recipe& recipe) {
    editor.Select(recipe.slot);
    const Cell first = *recipe.points[0];
    switch (recipe.action) {
        case Action::Click: editor.Click(first.row, first.column); break;
        case Action::Stroke: Stroke(editor, recipe.points); break;
        case Action::Rectangle: editor.Rectangle(first, *recipe.points[1]); break;
        case Action::Pick: editor.Pick(first); break;
    }
}

State Replay(const std::vector<Recipe>& recipes, std::size_t count) {
    LevelEditor fresh;
    for (std::size_t i = 0; i < count; ++i) Play(fresh, recipes[i]);
    return StateOf(fresh);
}

std::optional<Cell> Find(const LevelGrid& grid, TileCode code) {
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column)
            if (grid.At(row, column) == code) return Cell{row, column};
    return std::nullopt;
}

Cell RandomCell(std::mt19937& random) {
    return {std::uniform_int_distribution(1, 12)(random), std::uniform_int_distribution(0, 17)(random)};
}

// Clicks and strokes; with `every` also rectangles and right-clicks, half of these on the player
// or the exit when one is on the board, so that lifts come often.
Recipe RandomRecipe(std::mt19937& random, const LevelEditor& editor, bool every = false) {
    const Click click = RandomClick(random, editor.Tiles());
    const unsigned kind = random() % (every ? 4 : 2);
    Recipe recipe{click.slot, {Cell{click.row, click.column}}, static_cast<Action>(kind), {}, {}};
    switch (recipe.action) {
        case Action::Click: break;
        case Action::Stroke:
            for (int i = std::uniform_int_distribution(0, 6)(random); i > 0; --i)
                recipe.points.push_back(random() % 8 == 0 ? std::nullopt : std::optional(RandomCell(random)));
            break;
        case Action::Rectangle: recipe.points.push_back(RandomCell(random)); break;
        case Action::Pick: {
            const auto unique = Find(editor.Grid(), random() % 2 ? kPlayer : kExit);
            if (unique && random() % 2 == 0) recipe.points = {*unique};
            break;
        }
    }
    return recipe;
}

// Where undo or redo of `step` leaves the tile in the hand, `held` being the slot selected before.
int HandAfter(const Recipe& step, bool undo, int held) {
    const State& to = undo ? step.before : step.after;
    if (step.before.palette.SelectedSlot() != step.after.palette.SelectedSlot()) return *to.palette.SelectedSlot();
    return to.palette.Enabled(held) ? held : kBlankSlot;
}

State WithHand(State state, int slot) {
    state.palette.Select(slot);
    return state;
}

TEST(UndoRedo, MatchesAReplayOfTheStepsStillDone) {
    for (unsigned seed : {3u, 17u, 2026u, 65'537u}) {
        std::mt19937 random(seed);
        LevelEditor editor;
        std::vector<Recipe> recipes;
        std::size_t done = 0;
        int undos = 0, redos = 0, dropped = 0, lifts = 0, rectangles = 0;
        for (int action = 0; action < 400; ++action) {
            const auto where = [&] { return testing::Message() << "seed " << seed << ", action " << action; };
            const unsigned kind = random() % 10;
            if (kind < 3) {  // undo, whatever is selected now
                editor.Select(RandomClick(random, editor.Tiles()).slot);
                const int held = *editor.Tiles().SelectedSlot();
                ASSERT_EQ(editor.CanUndo(), done > 0) << where();
                editor.Undo();
                if (done == 0) continue;
                --done;
                ++undos;
                // Board and slots exactly as before the step, the hand where the rule puts it ...
                ASSERT_EQ(StateOf(editor), WithHand(recipes[done].before, HandAfter(recipes[done], true, held)))
                    << where();
                // ... which is the board and palette of the steps still done.
                const State replay = Replay(recipes, done);
                ASSERT_EQ(editor.Grid(), replay.grid) << where();
                ASSERT_EQ(PaletteDifference(editor.Tiles(), replay.palette, false), "") << where();
            } else if (kind < 5) {  // redo, whatever is selected now
                editor.Select(RandomClick(random, editor.Tiles()).slot);
                const int held = *editor.Tiles().SelectedSlot();
                ASSERT_EQ(editor.CanRedo(), done < recipes.size()) << where();
                editor.Redo();
                if (done == recipes.size()) continue;
                ++done;
                ++redos;
                ASSERT_EQ(StateOf(editor), WithHand(recipes[done - 1].after, HandAfter(recipes[done - 1], false, held)))
                    << where();
                const State replay = Replay(recipes, done);
                ASSERT_EQ(editor.Grid(), replay.grid) << where();
                ASSERT_EQ(PaletteDifference(editor.Tiles(), replay.palette, false), "") << where();
            } else {
                Recipe recipe = RandomRecipe(random, editor, true);
                editor.Select(recipe.slot);
                recipe.before = StateOf(editor);
                Play(editor, recipe);
                recipe.after = StateOf(editor);
                // Nothing changed: no step. A right-click that only picks a tile is no step either.
                if (recipe.after.grid == recipe.before.grid &&
                    (recipe.action == Action::Pick || recipe.after == recipe.before)) {
                    ASSERT_EQ(editor.CanRedo(), done < recipes.size()) << where() << ": the redo steps are kept";
                    continue;
                }
                lifts += recipe.action == Action::Pick;
                rectangles += recipe.action == Action::Rectangle;
                dropped += static_cast<int>(recipes.size() - done);
                recipes.resize(done);
                recipes.push_back(recipe);
                done = recipes.size();
                ASSERT_FALSE(editor.CanRedo()) << where();
                ASSERT_EQ(StateOf(editor), Replay(recipes, done)) << where();
            }
        }
        EXPECT_GT(undos, 50);
        EXPECT_GT(redos, 20);
        EXPECT_GT(dropped, 10);
        EXPECT_GT(lifts, 5);
        EXPECT_GT(rectangles, 10);
    }
}

TEST(UndoRedo, ANewStepAfterUndoDropsTheUndoneSteps) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.Click(3, 3);
    editor.Select(kBallSlot);
    editor.Click(4, 4);
    editor.Undo();
    EXPECT_TRUE(editor.CanRedo());
    editor.Select(kBallSlot);
    editor.Click(3, 3);  // over the dirt: a new step
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_TRUE(editor.Redo().cells.empty());
    EXPECT_EQ(editor.Grid().At(4, 4), kBlank);
    editor.Undo();
    EXPECT_EQ(editor.Grid().At(3, 3), 1);
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_EQ(editor.Tiles().SelectedSlot(), kBallSlot) << "where the user put it; no step moved it";
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_TRUE(editor.Undo().cells.empty());
}

// Undo and redo tell which cells to repaint: exactly those the step changed.
TEST(UndoRedo, ReportTheCellsOfTheStep) {
    LevelEditor editor = DirtRows();
    editor.Select(kBallSlot);
    Stroke(editor, {Cell{4, 1}, Cell{4, 3}});
    const std::vector<Cell> cells{{4, 1}, {4, 2}, {4, 3}};
    EXPECT_EQ(editor.Undo().cells, cells);
    EXPECT_EQ(editor.Redo().cells, cells);
}

// PlaceTile also writes the side walls of the clicked row; on a board without them (one the reader
// would refuse) undo still gives back exactly what was there, and the window repaints them.
TEST(UndoRedo, RestoresTheSideWallsPlaceTileWrites) {
    LevelGrid open;
    open.Set(5, 0, 1);
    open.Set(5, 17, 6);
    LevelEditor editor;
    editor.Load(open);
    editor.Select(kBallSlot);
    EXPECT_EQ(editor.Click(5, 5).cells, (std::vector<Cell>{{5, 5}, {5, 0}, {5, 17}}));
    EXPECT_EQ(editor.Grid().At(5, 0), kWall);
    editor.Undo();
    EXPECT_EQ(editor.Grid(), open);
}

// A click (or Space, which the window makes a click of), an undo or a redo in the middle of a
// stroke ends the stroke first: the stroke becomes its own step, as if it had been released just
// before, and later moves of it place nothing. Before the stroke a ball click was undone, so
// that there is something to redo; the stroke's step drops it.
TEST(UndoRedo, AClickUndoOrRedoInTheMiddleOfAStrokeEndsItFirst) {
    const std::pair<const char*, std::function<void(LevelEditor&)>> actions[] = {
        {"click", [](LevelEditor& editor) { editor.Click(8, 8); }},
        {"undo", [](LevelEditor& editor) { editor.Undo(); }},
        {"redo", [](LevelEditor& editor) { editor.Redo(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        LevelEditor mid, released;
        for (LevelEditor* editor : {&mid, &released}) {
            editor->Select(kBallSlot);
            editor->Click(3, 3);
            editor->Undo();
            editor->Select(kDirtSlot);
            editor->BeginStroke();
            editor->StrokeTo(CentreOf(Cell{5, 5}));
            editor->StrokeTo(CentreOf(Cell{5, 7}));
        }
        released.EndStroke();
        action(released);
        action(mid);
        EXPECT_FALSE(mid.InStroke());
        EXPECT_TRUE(mid.StrokeTo(CentreOf(Cell{6, 6})).cells.empty());
        // The same board and history: undone and redone step by step, both stay alike.
        for (int step = 0; step < 4; ++step) {
            EXPECT_EQ(StateOf(mid), StateOf(released)) << "after " << step << " undo";
            EXPECT_EQ(mid.CanRedo(), released.CanRedo());
            mid.Undo();
            released.Undo();
        }
        for (int step = 0; step < 4; ++step) {
            mid.Redo();
            released.Redo();
            EXPECT_EQ(StateOf(mid), StateOf(released)) << "after " << step << " redo";
        }
    }
}

// Undo and redo move the hand only where the step moved it.
TEST(UndoRedo, KeepTheTileInTheUsersHand) {
    const struct {
        const char* name;
        int slot;   // selected for the step
        Cell cell;  // clicked, or right-clicked for a lift
        bool lift;
        int chosenAfter;    // selected by the user after the step, before the undo
        int handAfterUndo;  // and where the hand is after the undo
        int chosenAfterUndo;
        int handAfterRedo;
    } cases[] = {
        {"dirt placed: the hand stays on what the user chose",
         kDirtSlot,
         {5, 5},
         false,
         kBallSlot,
         kBallSlot,
         kEnemyDownSlot,
         kEnemyDownSlot},
        {"the player placed moved the hand to blank: undo gives the player slot back",
         kPlayerSlot,
         {5, 5},
         false,
         kDirtSlot,
         kPlayerSlot,
         kBallSlot,
         kBlankSlot},
        {"the exit likewise", kExitSlot, {12, 5}, false, kDirtSlot, kExitSlot, kDirtSlot, kBlankSlot},
        {"a chosen slot that undo turns off gives way to blank",
         kBallSlot,
         {3, 3},
         false,
         kPlayerSlot,
         kBlankSlot,
         kBallSlot,
         kBallSlot},
        {"the lift moved the hand to the player slot",
         kBallSlot,
         {3, 3},
         true,
         kDirtSlot,
         kBallSlot,
         kDirtSlot,
         kPlayerSlot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The player at 3,3 to begin with, except where the step places it.
        LevelEditor editor;
        if (c.slot != kPlayerSlot) {
            editor.Select(kPlayerSlot);
            editor.Click(3, 3);
            editor.Load(LevelGrid(editor.Grid()));
        }
        editor.Select(c.slot);
        if (c.lift)
            editor.Pick(c.cell);
        else
            editor.Click(c.cell.row, c.cell.column);
        ASSERT_TRUE(editor.CanUndo());
        editor.Select(c.chosenAfter);
        ASSERT_EQ(editor.Tiles().SelectedSlot(), c.chosenAfter) << "the slot to choose must be on";
        editor.Undo();
        EXPECT_EQ(editor.Tiles().SelectedSlot(), c.handAfterUndo);
        editor.Select(c.chosenAfterUndo);
        editor.Redo();
        EXPECT_EQ(editor.Tiles().SelectedSlot(), c.handAfterRedo);
    }
}

// ---- the history's size ----

// No step limit, and a step holds only what it changed: ten thousand clicks and short strokes stay
// far below a board copy per step (864 bytes) and undo all the way back.
TEST(History, TenThousandStepsStayWithinAFewHundredKilobytes) {
    std::mt19937 random(10'000);
    LevelEditor editor;
    int steps = 0;
    std::size_t cells = 0;
    while (steps < 10'000) {
        Recipe recipe = RandomRecipe(random, editor);
        editor.Select(recipe.slot);
        const State before = StateOf(editor);
        Play(editor, recipe);
        if (StateOf(editor) == before) continue;
        ++steps;
        cells += recipe.points.size();
    }
    const std::size_t bytes = editor.HistoryBytes();
    RecordProperty("HistoryBytes", std::to_string(bytes));
    EXPECT_LT(bytes, 1u << 20) << cells << " cells placed";
    EXPECT_LT(bytes, steps * 96u);
    for (int i = 0; i < steps; ++i) {
        ASSERT_TRUE(editor.CanUndo()) << i;
        editor.Undo();
    }
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_EQ(StateOf(editor).grid, LevelGrid{});
}

TEST(History, AStepHoldsOnlyTheCellsItChanged) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.Click(5, 5);
    const std::size_t one = editor.HistoryBytes();
    LevelEditor filled;
    filled.Select(kDirtSlot);
    Stroke(filled, {Cell{2, 1}, Cell{2, 16}, Cell{11, 16}, Cell{11, 1}, Cell{2, 1}});
    // 16 + 9 + 15 + 9 cells around the inner area: about 50 times one cell, nowhere near 216.
    EXPECT_LT(filled.HistoryBytes(), one + 50 * 4 + 16);
    EXPECT_GT(filled.HistoryBytes(), one);
}

// ---- New, Open and the saved state ----

TEST(Editor, ResetGivesTheStartAgainAndClearsTheHistory) {
    LevelEditor editor;
    editor.Select(kPlayerSlot);
    editor.Click(4, 4);
    editor.Select(kBallSlot);
    editor.Click(5, 5);
    editor.Undo();
    const Changed changed = editor.Reset();
    EXPECT_EQ(StateOf(editor), StateOf(LevelEditor{}));
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(changed.cells.size(), 216u);
}

TEST(Editor, LoadDerivesThePaletteAsTheRulesWouldLeaveIt) {
    LevelGrid withBoth;
    withBoth.Set(3, 3, kPlayer);
    withBoth.Set(12, 5, kExit);
    LevelGrid withPlayer;
    withPlayer.Set(3, 3, kPlayer);
    const struct {
        const char* name;
        std::vector<Click> before;  // what the editor did before the load
        int selected;
        LevelGrid grid;
        int selectedAfter;
        bool playerSlot, exitSlot;
    } cases[] = {
        {"player slot selected, a player on the board", {}, kPlayerSlot, withPlayer, kBlankSlot, false, true},
        {"exit slot selected, an exit on the board", {}, kExitSlot, withBoth, kBlankSlot, false, false},
        {"dirt selected stays", {}, kDirtSlot, withBoth, kDirtSlot, false, false},
        {"player slot selected, no player", {}, kPlayerSlot, LevelGrid{}, kPlayerSlot, true, true},
        {"the player gone from the board",
         {{kPlayerSlot, 4, 4}, {kExitSlot, 12, 3}},
         kBallSlot,
         LevelGrid{},
         kBallSlot,
         true,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor;
        for (const Click& click : c.before) {
            editor.Select(click.slot);
            editor.Click(click.row, click.column);
        }
        editor.Select(c.selected);
        editor.Undo();
        editor.Select(c.selected);
        EXPECT_EQ(editor.Load(c.grid).cells.size(), 216u);
        EXPECT_EQ(editor.Grid(), c.grid);
        EXPECT_EQ(editor.Tiles().SelectedSlot(), c.selectedAfter);
        EXPECT_EQ(editor.Tiles().Enabled(kPlayerSlot), c.playerSlot);
        EXPECT_EQ(editor.Tiles().Enabled(kExitSlot), c.exitSlot);
        for (int slot = 7; slot <= 10; ++slot) EXPECT_FALSE(editor.Tiles().Enabled(slot)) << slot;
        EXPECT_FALSE(editor.CanUndo());
        EXPECT_FALSE(editor.CanRedo());
        EXPECT_FALSE(editor.Modified());
    }
}

TEST(Editor, ModifiedComparesWithTheLastNewOpenedOrSavedBoard) {
    LevelEditor editor;
    EXPECT_FALSE(editor.Modified());
    editor.Select(kDirtSlot);
    editor.Click(5, 5);
    EXPECT_TRUE(editor.Modified());
    editor.Undo();
    EXPECT_FALSE(editor.Modified()) << "the board is the started one again";
    editor.Redo();
    editor.MarkSaved();
    EXPECT_FALSE(editor.Modified());
    editor.Undo();
    EXPECT_TRUE(editor.Modified()) << "differs from the saved board";
    editor.Redo();
    EXPECT_FALSE(editor.Modified());
    editor.Click(5, 5);  // the same tile again: nothing changes
    EXPECT_FALSE(editor.Modified());

    LevelGrid opened;
    opened.Set(7, 7, kBall);
    editor.Load(opened);
    EXPECT_FALSE(editor.Modified());
    editor.Select(kBlankSlot);
    editor.Click(7, 7);
    EXPECT_TRUE(editor.Modified());
    editor.Reset();
    EXPECT_FALSE(editor.Modified());
    editor.Select(kBallSlot);
    editor.Click(7, 7);
    EXPECT_TRUE(editor.Modified()) << "New made the initial board the one to compare with";
}

}  // namespace
