// The level being edited: the slot in the hand, New, Open and the saved state.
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

// Slot 8 exists but is disabled at the start, while -1 and 16 are no slots; the editor passes over
// both kinds without throwing. Placing the player disables its slot and puts blank in the hand, so
// selecting the player again changes nothing.
TEST(Editor, SelectIgnoresDisabledSlots) {
    LevelEditor editor;
    editor.Select(8);
    editor.Select(-1);
    editor.Select(16);
    EXPECT_EQ(editor.Palette().SelectedSlot(), kBlankSlot);
    editor.Select(kPlayerSlot);
    editor.PlaceAt({3, 3});
    editor.Select(kPlayerSlot);
    EXPECT_EQ(editor.Palette().SelectedSlot(), kBlankSlot);
}

// ---- New, Open and the saved state ----

TEST(Editor, ResetGivesTheStartAgainAndClearsTheHistory) {
    LevelEditor editor;
    editor.Select(kPlayerSlot);
    editor.PlaceAt({4, 4});
    editor.Select(kBallSlot);
    editor.PlaceAt({5, 5});
    // Leaves the player as a step to undo and the ball as one to redo, so that Reset has both
    // sides of the history to clear.
    editor.Undo();
    const Changed changed = editor.Reset();
    EXPECT_EQ(StateOf(editor), StateOf(LevelEditor{}));
    EXPECT_FALSE(editor.CanUndo());
    EXPECT_FALSE(editor.CanRedo());
    EXPECT_FALSE(editor.Modified());
    // 12 rows of 18 columns: Reset reports the whole board as changed, not just the cells that
    // differ.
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
    // The palette after a load follows from the loaded board: a player or exit on it disables that
    // slot, and a hand that held the slot falls back to blank. Another slot stays in the hand.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelEditor editor;
        for (const Click& click : c.before) {
            editor.Select(click.slot);
            editor.PlaceAt({click.row, click.column});
        }
        editor.Select(c.selected);
        // In the last case this takes back the exit but leaves the player, whose slot is still
        // disabled when the board without a player is loaded. Load itself has to enable it again.
        editor.Undo();
        // Selected once more so that the wanted slot is in the hand whatever the undo did to it.
        editor.Select(c.selected);
        EXPECT_EQ(editor.Load(c.grid).cells.size(), 216u);
        EXPECT_EQ(editor.Grid(), c.grid);
        EXPECT_EQ(editor.Palette().SelectedSlot(), c.selectedAfter);
        EXPECT_EQ(editor.Palette().Enabled(kPlayerSlot), c.playerSlot);
        EXPECT_EQ(editor.Palette().Enabled(kExitSlot), c.exitSlot);
        for (int slot = 7; slot <= 10; ++slot) EXPECT_FALSE(editor.Palette().Enabled(slot)) << slot;
        EXPECT_FALSE(editor.CanUndo());
        EXPECT_FALSE(editor.CanRedo());
        EXPECT_FALSE(editor.Modified());
    }
}

TEST(Editor, ModifiedComparesWithTheLastNewOpenedOrSavedBoard) {
    LevelEditor editor;
    EXPECT_FALSE(editor.Modified());
    editor.Select(kDirtSlot);
    editor.PlaceAt({5, 5});
    EXPECT_TRUE(editor.Modified());
    // Modified compares boards and does not count steps, so undoing back to the reference board
    // clears it.
    editor.Undo();
    EXPECT_FALSE(editor.Modified()) << "the board is the started one again";
    editor.Redo();
    // Saving moves the reference board but keeps the history, which is why Undo still works
    // afterwards and then counts as a change.
    editor.MarkSaved();
    EXPECT_FALSE(editor.Modified());
    editor.Undo();
    EXPECT_TRUE(editor.Modified()) << "differs from the saved board";
    editor.Redo();
    EXPECT_FALSE(editor.Modified());
    editor.PlaceAt({5, 5});  // the same tile again: nothing changes
    EXPECT_FALSE(editor.Modified());

    LevelGrid opened;
    opened.Set(7, 7, kBall);
    editor.Load(opened);
    EXPECT_FALSE(editor.Modified());
    editor.Select(kBlankSlot);
    // The board now equals the initial one, yet it is modified, because the reference is the
    // opened board with the ball at 7,7.
    editor.PlaceAt({7, 7});
    EXPECT_TRUE(editor.Modified());
    editor.Reset();
    EXPECT_FALSE(editor.Modified());
    editor.Select(kBallSlot);
    // This makes the board equal to the one opened before. Had Reset kept that one as its
    // reference, Modified would be false here.
    editor.PlaceAt({7, 7});
    EXPECT_TRUE(editor.Modified()) << "New made the initial board the one to compare with";
}

}  // namespace
