// A region's rows as text: written in the level table's own row form and read back, from the
// editor's own copy or typed by hand; anything else refused at the line and column it goes wrong.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "leveltext/LevelReader.h"
#include "leveltext/LevelText.h"
#include "model/Stamp.h"
#include "platform/NativePathStyle.h"
#include "tests/support/LuaRun.h"
#include "tests/support/StampRows.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Puts either outcome of ReadRowsText into words for the failure messages. The error is looked for
// first and returned, so std::get is not asked for a stamp that is not there.
std::string Described(const std::variant<Stamp, ReadError>& read) {
    if (const auto* error = std::get_if<ReadError>(&read))
        return "refused at " + std::to_string(error->line) + "," + std::to_string(error->column) + ": " + error->what;
    return RowsText(std::get<Stamp>(read));
}

// Unlike the rows of a level text, these end in a bare line feed, and the last one keeps its
// comma, so more rows can follow it directly.
TEST(RowsText, RowsAreWrittenAsTheLevelTableWritesThem) {
    EXPECT_EQ(RowsText(StampOf({{0, 2, 51}, {4, 3, 2}})), "  {0,2,51},\n  {4,3,2},\n");
    EXPECT_EQ(RowsText(StampOf({{7}})), "  {7},\n");
}

// Three rows of a level cut out of its text, CR LF and all, read as the region they show.
TEST(RowsText, RowsCutFromALevelTextAreThatRegion) {
    LevelGrid grid;
    grid.Set(3, 5, 51);
    grid.Set(4, 9, kPlayer);
    grid.Set(12, 9, kExit);
    const std::vector<std::string> lines = SplitAt(TextOf(grid));  // "level={", then row 1 on line 2
    // The 51 and the player fall in the first region; the exit, in row 12, falls in the other two.
    const struct {
        const char* name;
        int first, last;  // rows of the level
    } cases[] = {{"rows 3 to 5", 3, 5}, {"the last row, with no comma", 12, 12}, {"every row", 1, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        // SplitAt has taken the line ends off, so they are put back here. Row 12 comes without a
        // comma, so the last two texts end in "}" and CR LF, and the reader has to accept a final
        // row with no separator.
        for (int row = c.first; row <= c.last; ++row) text += lines[static_cast<std::size_t>(row)] + "\r\n";
        const auto read = ReadRowsText(text);
        ASSERT_TRUE(std::holds_alternative<Stamp>(read)) << Described(read);
        // CopyRegion includes both corners: {3, 0} and {5, 17} give three rows of 18 codes.
        EXPECT_EQ(std::get<Stamp>(read), CopyRegion(grid, {c.first, 0}, {c.last, 17}));
    }
}

// Copied rows put in place of a level text's rows: the game's Lua reads the level with them.
TEST(RowsText, RowsPastedIntoALevelsTableAreReadByTheGamesLua) {
    if (kNativePathStyle == PathStyle::Windows)
        GTEST_SKIP() << "Lua runs on the build machine: under Wine its output does not reach a Windows pipe";
    // All three changes lie in rows 3 to 5. The second case therefore pastes a row of zeros equal
    // to the one it replaces, and what it tries is the comma before the table's closing brace.
    LevelGrid from;
    from.Set(4, 3, 51);
    from.Set(5, 9, kPlayer);
    from.Set(3, 16, 6);
    const std::vector<std::string> lines = SplitAt(TextOf(LevelGrid{}));
    const struct {
        const char* name;
        int first, last;
    } cases[] = {{"rows 3 to 5", 3, 5}, {"the last row, whose comma Lua takes", 12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text;
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const int row = static_cast<int>(line);  // the rows are lines 1 to 12
            if (row == c.first) text += RowsText(CopyRegion(from, {c.first, 0}, {c.last, 17}));
            if (row < c.first || row > c.last) text += lines[line] + (line + 1 < lines.size() ? "\r\n" : "");
        }
        // An initial grid with just the pasted rows taken from the other one, so a row lost,
        // doubled or shifted by the paste shows as a difference.
        LevelGrid expected;
        for (int row = c.first; row <= c.last; ++row)
            for (int column = 0; column <= 17; ++column) expected.Set(row, column, from.At(row, column));
        const TempFolder folder;
        const auto path = folder.Path() / "pasted.x";
        WriteBytes(path, text);
        // Only the table is compared. The ene and nb lines come from the initial level and are not
        // worked out again, so ene stays False even with a 51 pasted in.
        EXPECT_EQ(RunLuaOn(path, std::string("True, False = true, false\ndofile(arg[1])\n") + kPrintLevelTable, folder),
                  PrintedLevelTable(expected))
            << text;
    }
}

TEST(RowsText, WhatRowsTextWritesReadsBackAsTheSameStamp) {
    // Two rows of three codes, the smallest region of a single code, and all 12 rows of 18, the
    // largest a level holds.
    const Stamp stamps[] = {StampOf({{0, 2, 51}, {4, 3, 2}}), StampOf({{63}}),
                            CopyRegion(LevelGrid{}, {1, 0}, {12, 17})};
    for (const Stamp& stamp : stamps) {
        const auto read = ReadRowsText(RowsText(stamp));
        ASSERT_TRUE(std::holds_alternative<Stamp>(read)) << Described(read);
        EXPECT_EQ(std::get<Stamp>(read), stamp);
    }
}

// The cases follow Lua's table syntax: comma and semicolon separate alike, a separator before the
// closing brace adds no further code, and a lone CR is white space. Numerals count by value, so
// 0x5 is 5, 6.0 is 6, and 05 is 5 because a leading zero does not mean octal.
TEST(RowsText, RowsTypedByHandAreReadAsLuaReadsThem) {
    const struct {
        const char* name;
        std::string text;
        Rows rows;
    } cases[] = {
        {"one row, no comma", "{1,2}", {{1, 2}}},
        {"semicolons", "{1;2};{3;4};", {{1, 2}, {3, 4}}},
        {"one line", "{1,2},{3,4}", {{1, 2}, {3, 4}}},
        {"spaces, tabs and CR alone", "\t{ 1 , 2 },\r{5,6}\r", {{1, 2}, {5, 6}}},
        {"comments", "-- the group\n{6,5,6}, --[[ a rock either side ]]\n", {{6, 5, 6}}},
        {"other numerals", "{0x5, 6.0, 05}", {{5, 6, 5}}},
        {"a comma after the last code", "{1,2,}", {{1, 2}}},
        {"the player and the exit", "{4,3}", {{kPlayer, kExit}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadRowsText(c.text);
        ASSERT_TRUE(std::holds_alternative<Stamp>(read)) << Described(read);
        EXPECT_EQ(std::get<Stamp>(read), StampOf(c.rows));
    }
}

TEST(RowsText, AnythingButRowsOfALevelIsRefusedWhereItGoesWrong) {
    std::string thirteen, nineteen = "{";
    for (int row = 0; row < 13; ++row) thirteen += "{1},\n";
    // Each code and its comma take two characters after the brace, so code n stands at column 2n
    // and the nineteenth, the first too many, at column 38.
    for (int column = 0; column < 19; ++column) nineteen += "1,";
    nineteen += "}";
    const struct {
        const char* name;
        std::string text;
        ReadError error;
    } cases[] = {
        {"nothing", "", {1, 1, "No rows of a level: the text holds nothing but spaces and comments."}},
        {"spaces", "  \n ", {2, 2, "No rows of a level: the text holds nothing but spaces and comments."}},
        {"words", "rock ball rock", {1, 1, "Expected a row of tile codes, such as \"{0,2,2},\"; found \"rock\"."}},
        {"a whole level text",
         TextOf(LevelGrid{}),
         {1, 1, "Expected a row of tile codes, such as \"{0,2,2},\"; found \"level\"."}},
        {"no separator", "{1,2}\n{3,4}", {2, 1, "Expected \",\" or \";\" after a row; found \"{\"."}},
        {"a code outside the catalogue", "{1,9}", {1, 4, "The code \"9\" is not one of the sixteen tile codes."}},
        {"a shorter row",
         "{1,2},\n{3},",
         {2, 3, "Row 2 has 1 code, but row 1 has 2; the rows of a region are of one length."}},
        {"a longer row",
         "{1},{3,4},",
         {1, 8, "Row 2 has 2 codes, but row 1 has 1; the rows of a region are of one length."}},
        {"an empty row", "{}", {1, 2, "Row 1 has 0 codes; a row holds at least one."}},
        {"19 codes", nineteen, {1, 38, "Row 1 has 19 codes; a row holds 18."}},
        {"13 rows", thirteen, {13, 1, "13 rows; a level holds 12."}},
        {"two players", "{4,1},\n{1,4},", {2, 4, "A second player (code 4): a level holds at most one."}},
        {"two exits", "{3,3}", {1, 4, "A second exit (code 3): a level holds at most one."}},
        {"a string", "{\"1\"}", {1, 2, "Expected a tile code; found a string."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadRowsText(c.text);
        ASSERT_TRUE(std::holds_alternative<ReadError>(read)) << Described(read);
        // The whole error is compared, so line, column and wording must all match; rewording a
        // message in the reader means changing it in this table too.
        EXPECT_EQ(std::get<ReadError>(read), c.error);
    }
}

}  // namespace
