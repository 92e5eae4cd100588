// The tile catalogue, the palette's start state, the initial level and the picture paths.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

#include "model/LevelGrid.h"
#include "model/Palette.h"
#include "model/PicturePaths.h"
#include "model/TileCode.h"

using namespace kivo;

// The sixteen rows name slots 0 to 15 once each, so the checks below hold SlotOf and SlotCode to
// be inverses of one another: code 50 gives slot 6, and slot 6 gives code 50 back. A tile added to
// the catalogue needs its row here too.
TEST(Catalogue, EveryCodeHasItsPictureSlotAndPlace) {
    struct Row {
        TileCode code;
        const char* picture;
        int slot;
        int left, top;  // of the slot button in the palette frame, in twips
    };
    const Row rows[] = {
        {0, "wall", 15, 600, 720},         {1, "dirt", 2, 600, 240},         {2, "blank", 1, 120, 240},
        {3, "exit2", 11, 120, 1200},       {4, "player", 12, 600, 1200},     {5, "ball", 0, 120, 1680},
        {6, "rock", 13, 600, 1680},        {7, "wall2", 14, 120, 720},       {50, "Enemy1up", 6, 600, 2640},
        {51, "Enemy1down", 3, 120, 2160},  {52, "Enemy1left", 4, 600, 2160}, {53, "Enemy1right", 5, 120, 2640},
        {60, "Enemy2up", 10, 600, 3600},   {61, "Enemy2down", 7, 120, 3120}, {62, "Enemy2left", 8, 600, 3120},
        {63, "Enemy2right", 9, 120, 3600},
    };
    const PicturePaths paths("/k", PathStyle::Posix);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(PictureName(row.code), row.picture);
        // The name goes into the path with its own letter case, so "Enemy1up" becomes
        // "/k/Pic/Enemy1up.BMP".
        EXPECT_EQ(paths.PathOf(row.picture), "/k/Pic/" + std::string(row.picture) + ".BMP");
        EXPECT_EQ(SlotOf(row.code), row.slot);
        EXPECT_EQ(SlotCode(row.slot), row.code);
        EXPECT_EQ(SlotInfo(row.slot).left, row.left);
        EXPECT_EQ(SlotInfo(row.slot).top, row.top);
    }
}

TEST(Catalogue, CodesOutsideItHaveNoPictureAndNoSlot) {
    // The codes run 0 to 7, 50 to 53 and 60 to 63; the values here sit just outside those runs,
    // with 9 and 100 further off. A lookup by code answers an unknown one with an empty optional,
    // so callers must test the result before using it.
    for (TileCode code : {-1, 8, 9, 49, 54, 59, 64, 100}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(PictureName(code).has_value());
        EXPECT_FALSE(SlotOf(code).has_value());
    }
    // A lookup by slot number throws instead of answering empty; 16 is one past the last slot, 15.
    EXPECT_THROW(SlotInfo(16), std::out_of_range);
    EXPECT_THROW(SlotInfo(-1), std::out_of_range);
}

TEST(Catalogue, SlotsLieInTwoColumnsOfEightRowsWithoutOverlap) {
    // Keyed by place, so emplace reports false when a second slot claims a position already taken.
    std::map<std::pair<int, int>, int> places;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const TileInfo& tile = SlotInfo(slot);
        EXPECT_TRUE(tile.left == 120 || tile.left == 600) << slot;
        // Rows are 480 twips apart from 240 down: the eighth lies at 240 + 7 * 480 = 3600.
        EXPECT_EQ((tile.top - 240) % 480, 0) << slot;
        EXPECT_TRUE(places.emplace(std::pair{tile.left, tile.top}, slot).second) << "slot " << slot << " overlaps";
    }
    // Also pins kSlotCount: with fewer or more slots the loop would collect another number of
    // places.
    EXPECT_EQ(places.size(), 16u);
    EXPECT_EQ(SlotInfo(kBlankSlot).left, 120);
    EXPECT_EQ(SlotInfo(kBlankSlot).top, 240);
}

TEST(PaletteStart, BlankSelectedAndSecondEnemyKindDisabled) {
    const Palette palette;
    EXPECT_EQ(palette.SelectedSlot(), kBlankSlot);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        // Slots 7 to 10 hold codes 60 to 63, the four Enemy2 pictures.
        EXPECT_EQ(palette.Enabled(slot), slot < 7 || slot > 10);
        EXPECT_EQ(palette.Selected(slot), slot == kBlankSlot);
    }
}

TEST(PaletteStart, SelectingClearsEveryOtherSlot) {
    Palette palette;
    palette.Select(13);
    EXPECT_EQ(palette.SelectedSlot(), 13);
    EXPECT_FALSE(palette.Selected(kBlankSlot));
    // Clearing the selected slot puts no other in its place, so SelectedSlot can be empty.
    palette.ClearSelected(13);
    EXPECT_FALSE(palette.SelectedSlot().has_value());
    // The palette throws on a slot out of range, whereas LevelEditor::Select ignores one.
    EXPECT_THROW(palette.Select(16), std::out_of_range);
}

TEST(InitialLevel, WallBorderAroundBlankCells) {
    const LevelGrid grid;
    std::map<TileCode, int> counts;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) ++counts[grid.At(row, column)];
    // Rows 1 and 12 give 2 * 18 walls and the side columns 2 * 10 more, 56 together; inside lie 10
    // * 16 = 160 blanks. Comparing whole maps also fails on a third code.
    EXPECT_EQ(counts, (std::map<TileCode, int>{{kWall, 56}, {kBlank, 160}}));
    for (int column = 0; column <= 17; ++column) {
        EXPECT_EQ(grid.At(1, column), kWall);
        EXPECT_EQ(grid.At(12, column), kWall);
        EXPECT_EQ(grid.At(6, column), column == 0 || column == 17 ? kWall : kBlank);
    }
}

TEST(InitialLevel, CellsOutsideTheBoardAreRefused) {
    LevelGrid grid;
    // Rows count from 1 but columns from 0, so row 0 is off the board while column 0 is on it.
    EXPECT_THROW(grid.At(0, 0), std::out_of_range);
    EXPECT_THROW(grid.At(13, 0), std::out_of_range);
    EXPECT_THROW(grid.At(1, 18), std::out_of_range);
    EXPECT_THROW(grid.Set(1, -1, kWall), std::out_of_range);
    // Inside the rows' storage: only the column check itself refuses these.
    EXPECT_THROW(grid.At(6, -1), std::out_of_range);
    EXPECT_THROW(grid.Set(6, -1, kPlayer), std::out_of_range);
    EXPECT_THROW(grid.At(6, 18), std::out_of_range);
    EXPECT_THROW(grid.Set(6, 18, kPlayer), std::out_of_range);
    // A refused Set must leave the board untouched; a player written into a neighbouring row would
    // show here.
    EXPECT_EQ(grid, LevelGrid{});
}

// The path of every catalogue picture is checked with the catalogue above; here, how the folder and
// the system shape it.
TEST(PicturePathsTable, FolderThenPicThenNameAndUpperCaseExtension) {
    struct Row {
        const char* folder;
        PathStyle style;
        const char* picture;
        const char* path;
    };
    const Row rows[] = {
        {"C:\\Editor", PathStyle::Windows, "Enemy1left", "C:\\Editor\\Pic\\Enemy1left.BMP"},
        {"C:\\Editor", PathStyle::Windows, "wall", "C:\\Editor\\Pic\\wall.BMP"},
        {"/opt/kivo", PathStyle::Posix, "Enemy2down", "/opt/kivo/Pic/Enemy2down.BMP"},
        {"/opt/kivo", PathStyle::Posix, "exit2", "/opt/kivo/Pic/exit2.BMP"},
        {"/opt/k\xff", PathStyle::Posix, "rock", "/opt/k\xff/Pic/rock.BMP"},  // the folder's bytes as they are
        {"", PathStyle::Posix, "rock", ""},  // no folder known: no path, not one in the root
        {"", PathStyle::Windows, "rock", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(PicturePaths(row.folder, row.style).PathOf(row.picture), row.path);
    }
    const PicturePaths paths("/k", PathStyle::Posix);
    // Picture names are matched with their case: the catalogue has "Enemy1up", not "enemy1up".
    EXPECT_THROW(paths.PathOf("enemy1up"), std::out_of_range);
    EXPECT_THROW(paths.PathOf(""), std::out_of_range);
}
