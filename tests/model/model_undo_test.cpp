// Undo and redo against a replay of the steps still done, and what the history holds.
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

// ---- undo and redo ----

// One user action: the slot selected for it, then a click, a stroke, a rectangle, a right-click, a
// line or a fill.
enum class Action { Click, Stroke, Rectangle, Pick, Line, Fill };
struct Move {
    int slot;
    std::vector<std::optional<Cell>> points;  // the cell, the stroke's points, the two corners or ends
    Action action;
};
// One undo step: its actions (a lift and the placement that joined it, or one action), and what
// the editor showed right before it (slot selected) and after it.
struct Recipe {
    std::vector<Move> moves;
    State before, after;
};

void Play(LevelEditor& editor, const Move& move) {
    editor.Select(move.slot);
    const Cell first = *move.points[0];
    switch (move.action) {
        case Action::Click: editor.PlaceAt({first.row, first.column}); break;
        case Action::Stroke: Stroke(editor, move.points); break;
        case Action::Rectangle: editor.Rectangle(first, *move.points[1]); break;
        case Action::Pick: editor.Pick(first); break;
        case Action::Line: editor.Line(first, *move.points[1]); break;
        case Action::Fill: editor.Fill(first); break;
    }
}

State Replay(const std::vector<Recipe>& recipes, std::size_t count) {
    LevelEditor fresh;
    for (std::size_t i = 0; i < count; ++i)
        for (const Move& move : recipes[i].moves) Play(fresh, move);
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

// Clicks and strokes; with `every` also rectangles, right-clicks, lines and fills, three in four of the
// right-clicks on the player or the exit when one is on the board, so that lifts come often, and
// after a lift mostly the lifted tile's slot, so that lifts are often followed by their placement.
Move RandomMove(std::mt19937& random, const LevelEditor& editor, bool every = false) {
    Click click = RandomClick(random, editor.Palette());
    const std::optional<int> held = editor.Palette().SelectedSlot();
    if (every && held && (*held == kPlayerSlot || *held == kExitSlot) && random() % 4 != 0) click.slot = *held;
    const unsigned kind = random() % (every ? 6 : 2);
    Move move{click.slot, {Cell{click.row, click.column}}, static_cast<Action>(kind)};
    switch (move.action) {
        case Action::Click:
        case Action::Fill: break;
        case Action::Stroke:
            for (int i = std::uniform_int_distribution(0, 6)(random); i > 0; --i)
                move.points.push_back(random() % 8 == 0 ? std::nullopt : std::optional(RandomCell(random)));
            break;
        case Action::Rectangle:
        case Action::Line: move.points.push_back(RandomCell(random)); break;
        case Action::Pick: {
            const auto unique = Find(editor.Grid(), random() % 2 ? kPlayer : kExit);
            if (unique && random() % 4 != 0) move.points = {*unique};
            break;
        }
    }
    return move;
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
    int allJoined = 0;  // lifts that the placement after them joined
    for (unsigned seed : {3u, 17u, 2026u, 65'537u}) {
        std::mt19937 random(seed);
        LevelEditor editor;
        std::vector<Recipe> recipes;
        std::size_t done = 0;
        int undos = 0, redos = 0, dropped = 0, lifts = 0, rectangles = 0, lines = 0, fills = 0, joined = 0;
        // The slot of the tile that the last step done lifted, while nothing else has happened since;
        // -1 for none.
        int lifted = -1;
        for (int action = 0; action < 400; ++action) {
            const auto where = [&] { return testing::Message() << "seed " << seed << ", action " << action; };
            // Right after a lift, mostly a new action, so that the lifted tile is often put down.
            const unsigned kind = lifted >= 0 && random() % 3 != 0 ? 9 : random() % 10;
            if (kind < 3) {  // undo, whatever is selected now
                editor.Select(RandomClick(random, editor.Palette()).slot);
                const int held = *editor.Palette().SelectedSlot();
                ASSERT_EQ(editor.CanUndo(), done > 0) << where();
                editor.Undo();
                lifted = -1;
                if (done == 0) continue;
                --done;
                ++undos;
                // Board and slots exactly as before the step, the hand where the rule puts it ...
                ASSERT_EQ(StateOf(editor), WithHand(recipes[done].before, HandAfter(recipes[done], true, held)))
                    << where();
                // ... which is the board and palette of the steps still done.
                const State replay = Replay(recipes, done);
                ASSERT_EQ(editor.Grid(), replay.grid) << where();
                ASSERT_EQ(PaletteDifference(editor.Palette(), replay.palette, false), "") << where();
            } else if (kind < 5) {  // redo, whatever is selected now
                editor.Select(RandomClick(random, editor.Palette()).slot);
                const int held = *editor.Palette().SelectedSlot();
                ASSERT_EQ(editor.CanRedo(), done < recipes.size()) << where();
                editor.Redo();
                lifted = -1;
                if (done == recipes.size()) continue;
                ++done;
                ++redos;
                ASSERT_EQ(StateOf(editor), WithHand(recipes[done - 1].after, HandAfter(recipes[done - 1], false, held)))
                    << where();
                const State replay = Replay(recipes, done);
                ASSERT_EQ(editor.Grid(), replay.grid) << where();
                ASSERT_EQ(PaletteDifference(editor.Palette(), replay.palette, false), "") << where();
            } else {
                const Move move = RandomMove(random, editor, true);
                editor.Select(move.slot);
                Recipe recipe{{move}, StateOf(editor), {}};
                Play(editor, move);
                recipe.after = StateOf(editor);
                // Nothing changed: no step. A right-click that only picks a tile is no step either.
                if (recipe.after.grid == recipe.before.grid &&
                    (move.action == Action::Pick || recipe.after == recipe.before)) {
                    ASSERT_EQ(editor.CanRedo(), done < recipes.size()) << where() << ": the redo steps are kept";
                    continue;
                }
                // The lifted tile put down: its slot was in the hand and the placement turned it off.
                const bool joins = lifted >= 0 && recipe.before.palette.Selected(lifted) &&
                                   recipe.before.palette.Enabled(lifted) && !recipe.after.palette.Enabled(lifted);
                lifted = -1;
                if (joins) {
                    ++joined;
                    Recipe& lift = recipes[done - 1];
                    lift.moves.push_back(move);
                    lift.after = recipe.after;
                    if (lift.after == lift.before) recipes.pop_back();  // put back where it was: no step
                    done = recipes.size();
                } else {
                    lifts += move.action == Action::Pick;
                    rectangles += move.action == Action::Rectangle;
                    lines += move.action == Action::Line;
                    fills += move.action == Action::Fill;
                    if (move.action == Action::Pick) lifted = recipe.after.palette.SelectedSlot().value_or(-1);
                    dropped += static_cast<int>(recipes.size() - done);
                    recipes.resize(done);
                    recipes.push_back(recipe);
                    done = recipes.size();
                }
                ASSERT_FALSE(editor.CanRedo()) << where();
                ASSERT_EQ(StateOf(editor), Replay(recipes, done)) << where();
            }
        }
        EXPECT_GT(undos, 50);
        EXPECT_GT(redos, 20);
        EXPECT_GT(dropped, 10);
        EXPECT_GT(lifts, 5);
        EXPECT_GT(rectangles, 10);
        EXPECT_GT(lines, 10);
        EXPECT_GT(fills, 10);
        EXPECT_GT(joined, 0);
        allJoined += joined;
    }
    EXPECT_GT(allJoined, 25);
}

TEST(UndoRedo, ANewStepAfterUndoDropsTheUndoneSteps) {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    editor.PlaceAt({3, 3});
    editor.Select(kBallSlot);
    editor.PlaceAt({4, 4});
    editor.Undo();
    EXPECT_TRUE(editor.CanRedo());
    editor.Select(kBallSlot);
    editor.PlaceAt({3, 3});  // over the dirt: a new step
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_TRUE(editor.Redo().cells.empty());
    EXPECT_EQ(editor.Grid().At(4, 4), kBlank);
    editor.Undo();
    EXPECT_EQ(editor.Grid().At(3, 3), 1);
    editor.Undo();
    EXPECT_EQ(editor.Grid(), LevelGrid{});
    EXPECT_EQ(editor.Palette().SelectedSlot(), kBallSlot) << "where the user put it; no step moved it";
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
    EXPECT_EQ(editor.PlaceAt({5, 5}).cells, (std::vector<Cell>{{5, 5}, {5, 0}, {5, 17}}));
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
        {"click",
         [](LevelEditor& editor) {
             editor.PlaceAt({8, 8});
         }},
        {"undo", [](LevelEditor& editor) { editor.Undo(); }},
        {"redo", [](LevelEditor& editor) { editor.Redo(); }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        LevelEditor mid, released;
        for (LevelEditor* editor : {&mid, &released}) {
            editor->Select(kBallSlot);
            editor->PlaceAt({3, 3});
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
            editor.PlaceAt({3, 3});
            editor.Load(LevelGrid(editor.Grid()));
        }
        editor.Select(c.slot);
        if (c.lift)
            editor.Pick(c.cell);
        else
            editor.PlaceAt({c.cell.row, c.cell.column});
        ASSERT_TRUE(editor.CanUndo());
        editor.Select(c.chosenAfter);
        ASSERT_EQ(editor.Palette().SelectedSlot(), c.chosenAfter) << "the slot to choose must be on";
        editor.Undo();
        EXPECT_EQ(editor.Palette().SelectedSlot(), c.handAfterUndo);
        editor.Select(c.chosenAfterUndo);
        editor.Redo();
        EXPECT_EQ(editor.Palette().SelectedSlot(), c.handAfterRedo);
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
        const Move move = RandomMove(random, editor);
        editor.Select(move.slot);
        const State before = StateOf(editor);
        Play(editor, move);
        if (StateOf(editor) == before) continue;
        ++steps;
        cells += move.points.size();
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
    editor.PlaceAt({5, 5});
    const std::size_t one = editor.HistoryBytes();
    LevelEditor filled;
    filled.Select(kDirtSlot);
    Stroke(filled, {Cell{2, 1}, Cell{2, 16}, Cell{11, 16}, Cell{11, 1}, Cell{2, 1}});
    // 16 + 9 + 15 + 9 cells around the inner area: about 50 times one cell, nowhere near 216.
    EXPECT_LT(filled.HistoryBytes(), one + 50 * 4 + 16);
    EXPECT_GT(filled.HistoryBytes(), one);
}

}  // namespace
