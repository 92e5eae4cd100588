// What one click on a board cell does, and the board's invariants over long random click runs.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "model/BoardQueries.h"
#include "model/PlaceTile.h"
#include "tests/support/PlacementCases.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Drives PlaceTile directly on a LevelGrid and a Palette, first through the table kCases and a few
// fixed clicks, then through long runs of seeded random ones. A click takes two calls in a fixed
// order: the palette selects a slot, then PlaceTile works with that hand and may change both the
// cell and the palette. BrokenInvariant turns a board and its palette into a text of everything
// that is off, so a random run stops at the first click after which that text is not empty.
class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CellPictureAndPalette) {
    const PlacementCase& c = GetParam();
    LevelGrid grid;
    Palette palette;
    // The starting position is built with clicks rather than with Set, so the palette's slot
    // states already agree with the board when the tested click comes.
    for (const Click& click : c.before) {
        palette.Select(click.slot);
        PlaceTile(grid, palette, click.row, click.column);
    }
    const LevelGrid gridBefore = grid;

    palette.Select(c.click.slot);
    PlaceTile(grid, palette, c.click.row, c.click.column);

    EXPECT_EQ(grid.At(c.click.row, c.click.column), c.code);
    EXPECT_EQ(PictureName(grid.At(c.click.row, c.click.column)), c.picture);
    EXPECT_EQ(palette.SelectedSlot(), c.selectedAfter);
    // Asks every slot, since SelectedSlot() alone could name the right slot while a second one is
    // still marked as selected.
    for (int slot = 0; slot < kSlotCount; ++slot)
        EXPECT_EQ(palette.Selected(slot), slot == c.selectedAfter) << "slot " << slot;
    EXPECT_EQ(palette.Enabled(kPlayerSlot), c.playerSlotEnabled);
    EXPECT_EQ(palette.Enabled(kExitSlot), c.exitSlotEnabled);
    // Nothing but the clicked cell changes.
    LevelGrid expected = gridBefore;
    expected.Set(c.click.row, c.click.column, c.code);
    EXPECT_EQ(grid, expected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Placement, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    // GoogleTest takes only letters, digits and underscores in a parameter name, so "row 1" would
    // become "row_1". Names must also stay unique after this: two cases that differ only in
    // punctuation would collide. The cast is needed because isalnum is undefined for a negative
    // char.
    for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(PlacementRules, ClickingTwiceWithTheSameSlotChangesNothingMore) {
    for (int slot : {0, 1, 2, 3, 4, 5, 6, 13, 14, 15}) {
        SCOPED_TRACE(slot);
        LevelGrid once, twice;
        Palette paletteOnce, paletteTwice;
        paletteOnce.Select(slot);
        paletteTwice.Select(slot);
        PlaceTile(once, paletteOnce, 7, 7);
        PlaceTile(twice, paletteTwice, 7, 7);
        // No Select comes between the two clicks, so this one uses the hand as the first click
        // left it.
        PlaceTile(twice, paletteTwice, 7, 7);
        EXPECT_EQ(once, twice);
        EXPECT_EQ(paletteOnce.SelectedSlot(), paletteTwice.SelectedSlot());
    }
}

TEST(PlacementRules, RowOneAndCellsOffTheBoardTakeNoClick) {
    LevelGrid grid;
    Palette palette;
    // Row 1 is on the board and still refused, while row 13 and column 18 are the first ones past
    // the edge. The grid must come out of all three throws unchanged.
    EXPECT_THROW(PlaceTile(grid, palette, 1, 5), std::out_of_range);
    EXPECT_THROW(PlaceTile(grid, palette, 13, 5), std::out_of_range);
    EXPECT_THROW(PlaceTile(grid, palette, 5, 18), std::out_of_range);
    EXPECT_EQ(grid, LevelGrid{});
}

// Every invariant the placement rules keep; returns what broke, or empty text.
std::string BrokenInvariant(const LevelGrid& grid, const Palette& palette) {
    std::ostringstream out;
    int players = 0, exits = 0;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) {
            const TileCode code = grid.At(row, column);
            players += code == kPlayer;
            exits += code == kExit;
            if (!PictureName(code)) out << "unknown code " << code << " at " << row << "," << column << "; ";
            if (code >= 60) out << "second enemy kind at " << row << "," << column << "; ";
            // The corners of the bottom row fall under this check too: an exit at 12,0 is reported
            // here although the next check accepts an exit in row 12.
            if ((row == 1 || column == 0 || column == 17) && code != kWall)
                out << "no wall at " << row << "," << column << "; ";
            if (row == 12 && code != kWall && code != kExit) out << "code " << code << " in the bottom row; ";
        }
    if (players > 1) out << players << " players; ";
    if (exits > 1) out << exits << " exits; ";
    // The slot must be on exactly when the board has no player. With two players it must still be
    // off, and the count is reported separately.
    if (palette.Enabled(kPlayerSlot) != (players == 0)) out << "player slot enabled is wrong; ";
    if (palette.Enabled(kExitSlot) != (exits == 0)) out << "exit slot enabled is wrong; ";
    int selected = 0;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        selected += palette.Selected(slot);
        if (slot >= 7 && slot <= 10 && palette.Enabled(slot)) out << "slot " << slot << " enabled; ";
        if (palette.Selected(slot) && !palette.Enabled(slot)) out << "disabled slot " << slot << " selected; ";
    }
    if (selected != 1) out << selected << " slots selected; ";
    return out.str();
}

TEST(PlacementRules, RandomClicksKeepEveryInvariant) {
    constexpr int kClicksPerSeed = 25'000;
    for (unsigned seed : {1u, 7u, 2024u, 91'837u, 4'000'000'007u}) {
        std::mt19937 random(seed);
        LevelGrid grid;
        Palette palette;
        ASSERT_EQ(BrokenInvariant(grid, palette), "");
        for (int click = 0; click < kClicksPerSeed; ++click) {
            // Collected anew for each click, because placing or covering the player or the exit
            // switches slots on and off.
            std::vector<int> enabled;
            for (int slot = 0; slot < kSlotCount; ++slot)
                if (palette.Enabled(slot)) enabled.push_back(slot);
            // The subtraction would wrap around on an empty list. That cannot happen: the check
            // after the previous click demands exactly one selected slot, and an enabled one.
            const int slot = enabled[std::uniform_int_distribution<std::size_t>(0, enabled.size() - 1)(random)];
            const int row = std::uniform_int_distribution(2, 12)(random);
            const int column = std::uniform_int_distribution(0, 17)(random);
            palette.Select(slot);
            PlaceTile(grid, palette, row, column);
            const std::string broken = BrokenInvariant(grid, palette);
            ASSERT_EQ(broken, "") << "seed " << seed << ", click " << click << ": slot " << slot << " on row " << row
                                  << ", column " << column;
        }
    }
}

}  // namespace
