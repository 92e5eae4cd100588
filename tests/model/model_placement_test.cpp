// What one click on a board cell does, and the board's invariants over long random click runs.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "BoardQueries.h"
#include "PlaceTile.h"

using namespace kivo;
using Kind = PaletteChange::Kind;

namespace {

constexpr int kDirtSlot = 2, kBallSlot = 0, kEnemyDownSlot = 3, kWallSlot = 15;

struct Click {
    int slot, row, column;
};

struct PlacementCase {
    const char* name;
    std::vector<Click> before;  // clicks that set the board up, each after selecting its slot
    Click click;
    TileCode code;
    const char* picture;
    std::vector<PaletteChange> changes;
    int selectedAfter;
    bool playerSlotEnabled, exitSlotEnabled;
};

const PaletteChange kEnablePlayer{Kind::Enable, kPlayerSlot}, kEnableExit{Kind::Enable, kExitSlot};
const std::vector<PaletteChange> kPlayerPlaced{
    {Kind::Disable, kPlayerSlot}, {Kind::ClearSelected, kPlayerSlot}, {Kind::Select, kBlankSlot}};
const std::vector<PaletteChange> kExitPlaced{
    {Kind::Disable, kExitSlot}, {Kind::ClearSelected, kExitSlot}, {Kind::Select, kBlankSlot}};

std::vector<PaletteChange> Join(std::vector<PaletteChange> a, const std::vector<PaletteChange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const PlacementCase kCases[] = {
    {"dirt inside", {}, {kDirtSlot, 5, 3}, 1, "dirt", {kEnablePlayer, kEnableExit}, kDirtSlot, true, true},
    {"player inside",
     {},
     {kPlayerSlot, 5, 3},
     4,
     "player",
     Join(kPlayerPlaced, {kEnableExit}),
     kBlankSlot,
     false,
     true},
    {"dirt over the player",
     {{kPlayerSlot, 5, 3}},
     {kDirtSlot, 5, 3},
     1,
     "dirt",
     {kEnablePlayer, kEnableExit},
     kDirtSlot,
     true,
     true},
    {"ball beside the player",
     {{kPlayerSlot, 5, 3}},
     {kBallSlot, 8, 9},
     5,
     "ball",
     {kEnableExit},
     kBallSlot,
     false,
     true},
    {"exit in the bottom row",
     {},
     {kExitSlot, 12, 8},
     3,
     "exit2",
     Join({kEnablePlayer}, kExitPlaced),
     kBlankSlot,
     true,
     false},
    {"ball in the bottom row", {}, {kBallSlot, 12, 8}, 0, "wall", {kEnablePlayer, kEnableExit}, kBallSlot, true, true},
    {"blank over the bottom exit",
     {{kExitSlot, 12, 8}},
     {kBlankSlot, 12, 8},
     0,
     "wall",
     {kEnablePlayer, kEnableExit},
     kBlankSlot,
     true,
     true},
    {"player in the bottom row",
     {},
     {kPlayerSlot, 12, 4},
     0,
     "wall",
     {kEnablePlayer, kEnableExit},
     kPlayerSlot,
     true,
     true},
    {"player on the left wall",
     {},
     {kPlayerSlot, 7, 0},
     0,
     "wall",
     {kEnablePlayer, kEnableExit},
     kPlayerSlot,
     true,
     true},
    {"exit on the right wall", {}, {kExitSlot, 7, 17}, 0, "wall", {kEnablePlayer, kEnableExit}, kExitSlot, true, true},
    {"player over the exit",
     {{kExitSlot, 9, 9}},
     {kPlayerSlot, 9, 9},
     4,
     "player",
     Join(kPlayerPlaced, {kEnableExit}),
     kBlankSlot,
     false,
     true},
    {"exit over the player",
     {{kPlayerSlot, 3, 3}},
     {kExitSlot, 3, 3},
     3,
     "exit2",
     Join({kEnablePlayer}, kExitPlaced),
     kBlankSlot,
     true,
     false},
    {"enemy up", {}, {6, 4, 4}, 50, "Enemy1up", {kEnablePlayer, kEnableExit}, 6, true, true},
    {"enemy down",
     {},
     {kEnemyDownSlot, 11, 16},
     51,
     "Enemy1down",
     {kEnablePlayer, kEnableExit},
     kEnemyDownSlot,
     true,
     true},
    {"enemy left", {}, {4, 2, 1}, 52, "Enemy1left", {kEnablePlayer, kEnableExit}, 4, true, true},
    {"enemy right", {}, {5, 6, 6}, 53, "Enemy1right", {kEnablePlayer, kEnableExit}, 5, true, true},
    {"enemy in the bottom row",
     {},
     {kEnemyDownSlot, 12, 3},
     0,
     "wall",
     {kEnablePlayer, kEnableExit},
     kEnemyDownSlot,
     true,
     true},
    {"wall inside", {}, {kWallSlot, 6, 6}, 0, "wall", {kEnablePlayer, kEnableExit}, kWallSlot, true, true},
    {"ball beside both",
     {{kPlayerSlot, 2, 2}, {kExitSlot, 12, 2}},
     {kBallSlot, 4, 4},
     5,
     "ball",
     {},
     kBallSlot,
     false,
     false},
};

void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

class Placement : public testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, CellPictureAndPaletteChanges) {
    const PlacementCase& c = GetParam();
    LevelGrid grid;
    Palette palette;
    for (const Click& click : c.before) {
        palette.Select(click.slot);
        PlaceTile(grid, palette, click.row, click.column);
    }
    const LevelGrid gridBefore = grid;

    palette.Select(c.click.slot);
    const PlacementResult result = PlaceTile(grid, palette, c.click.row, c.click.column);

    EXPECT_EQ(result.row, c.click.row);
    EXPECT_EQ(result.column, c.click.column);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.picture, c.picture);
    EXPECT_EQ(result.changes, c.changes);
    EXPECT_EQ(grid.At(c.click.row, c.click.column), c.code);
    EXPECT_EQ(palette.SelectedSlot(), c.selectedAfter);
    EXPECT_EQ(palette.Enabled(kPlayerSlot), c.playerSlotEnabled);
    EXPECT_EQ(palette.Enabled(kExitSlot), c.exitSlotEnabled);
    // Nothing but the clicked cell changes.
    LevelGrid expected = gridBefore;
    expected.Set(c.click.row, c.click.column, c.code);
    EXPECT_EQ(grid, expected);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Placement, testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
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
        const PlacementResult first = PlaceTile(once, paletteOnce, 7, 7);
        PlaceTile(twice, paletteTwice, 7, 7);
        const PlacementResult second = PlaceTile(twice, paletteTwice, 7, 7);
        EXPECT_EQ(once, twice);
        EXPECT_EQ(paletteOnce.SelectedSlot(), paletteTwice.SelectedSlot());
        EXPECT_EQ(second.code, first.code);
        EXPECT_EQ(second.picture, first.picture);  // repainted again
    }
}

TEST(PlacementRules, RowOneAndCellsOffTheBoardTakeNoClick) {
    LevelGrid grid;
    Palette palette;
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
            if ((row == 1 || column == 0 || column == 17) && code != kWall)
                out << "no wall at " << row << "," << column << "; ";
            if (row == 12 && code != kWall && code != kExit) out << "code " << code << " in the bottom row; ";
        }
    if (players > 1) out << players << " players; ";
    if (exits > 1) out << exits << " exits; ";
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
            std::vector<int> enabled;
            for (int slot = 0; slot < kSlotCount; ++slot)
                if (palette.Enabled(slot)) enabled.push_back(slot);
            const int slot = enabled[std::uniform_int_distribution<std::size_t>(0, enabled.size() - 1)(random)];
            const int row = std::uniform_int_distribution(2, 12)(random);
            const int column = std::uniform_int_distribution(0, 17)(random);
            palette.Select(slot);
            const PlacementResult result = PlaceTile(grid, palette, row, column);
            const std::string broken = BrokenInvariant(grid, palette);
            ASSERT_EQ(broken, "") << "seed " << seed << ", click " << click << ": slot " << slot << " on row " << row
                                  << ", column " << column;
            ASSERT_EQ(result.picture, PictureName(grid.At(row, column)).value())
                << "seed " << seed << ", click " << click;
        }
    }
}

}  // namespace
