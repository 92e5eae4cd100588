// The level text, byte for byte, and read back by the game's Lua.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "leveltext/LevelText.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/LuaRun.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// One inner row in its written form: 0 in columns 0 and 17, 2 in between. Ten copies stand for
// rows 2 to 11 of an unchanged grid; rows 1 and 12 are all 0, and row 12 has no comma after its
// brace.
const std::string kInner = "  {0,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,2,0},\r\n";
const std::string kInitialLevel =
    "level={\r\n"
    "  {0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0},\r\n" +
    kInner + kInner + kInner + kInner + kInner + kInner + kInner + kInner + kInner + kInner +
    "  {0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0}\r\n"
    "}\r\n"
    "\r\n"
    "ene=False\r\n"
    "\r\n"
    "nb=0";

// The 534 bytes are 9 for the opening line, 11 rows of 42, a last row of 41 because it has no
// comma, and 22 from the closing brace to the nb line, which has no line end after it.
TEST(LevelText, InitialLevelIsExactlyTheGamesText) {
    const std::string text = TextOf(LevelGrid{});
    EXPECT_EQ(text, kInitialLevel);
    EXPECT_EQ(text.size(), 534u);
    EXPECT_EQ(SplitAt(text).size(), 18u);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);  // no bare line feed anywhere
}

// Rows count from 1 and columns from 0, so Set(5, 3, 51) changes the fourth code of lines[5];
// lines[0] is the opening of the table. Code 51 also turns the flag in lines[15] to True, which is
// why the loop passes over both.
TEST(LevelText, TwoDigitCodeWidensOnlyItsRow) {
    LevelGrid grid;
    grid.Set(5, 3, 51);
    const std::vector<std::string> lines = SplitAt(TextOf(grid));
    const std::vector<std::string> initial = SplitAt(kInitialLevel);
    EXPECT_EQ(lines[5], "  {0,2,2,51,2,2,2,2,2,2,2,2,2,2,2,2,2,0},");
    EXPECT_EQ(lines[15], "ene=True");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != 5 && i != 15) {
            EXPECT_EQ(lines[i], initial[i]) << "line " << i + 1;
        }
    }
}

TEST(LevelText, EnemyFlagIsTrueForAnyEnemyAndOneByteShorter) {
    LevelGrid grid;
    grid.Set(1, 0, 63);  // row 1 is written like every other row
    const std::string text = TextOf(grid);
    EXPECT_TRUE(text.starts_with("level={\r\n  {63,0,0,")) << text;
    EXPECT_NE(text.find("\r\nene=True\r\n"), std::string::npos);
    // One more digit in row 1, one letter fewer in the flag word.
    EXPECT_EQ(text.size(), kInitialLevel.size());
}

// The balls replace one-digit 2s with another one-digit code, so row 4 keeps its width and the
// single extra byte comes from nb going from 0 to 12.
TEST(LevelText, BallCountKeepsAllItsDigitsAndEndsTheFile) {
    LevelGrid grid;
    for (int column = 1; column <= 12; ++column) grid.Set(4, column, kBall);
    const std::string text = TextOf(grid);
    EXPECT_TRUE(text.ends_with("}\r\n\r\nene=False\r\n\r\nnb=12")) << text;
    EXPECT_EQ(text.size(), kInitialLevel.size() + 1);
}

TEST(LevelText, EveryLineHasTheFixedShape) {
    LevelGrid grid;
    // Columns 0 to 7 hold their own number as the code; from column 8 on, 50 + column % 4 runs
    // through 50 to 53 again and again, so column 17 gets 51.
    for (int column = 0; column <= 17; ++column) grid.Set(9, column, column < 8 ? column : 50 + column % 4);
    const std::vector<std::string> lines = SplitAt(TextOf(grid));
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "level={");
    for (int row = 1; row <= 12; ++row) {
        const std::string& line = lines[row];
        EXPECT_TRUE(line.starts_with("  {")) << line;
        EXPECT_TRUE(line.ends_with(row == 12 ? "}" : "},")) << line;
        // Seventeen commas separate the 18 codes, and rows 1 to 11 have one more after the brace.
        EXPECT_EQ(std::count(line.begin(), line.end(), ','), row == 12 ? 17 : 18) << line;
    }
    EXPECT_EQ(lines[9], "  {0,1,2,3,4,5,6,7,50,51,52,53,50,51,52,53,50,51},");
    EXPECT_EQ(lines[13], "}");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[16], "");
    for (char c : TextOf(grid))
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) ||
                    std::string(" {},=\r\n").find(c) != std::string::npos);
}

// Runs the file as the game does, under Lua 5.1 with True and False defined, and prints what it assigned.
std::string RunInLua(const std::filesystem::path& level, const TempFolder& folder) {
    // To Lua, True and False are plain global names, which would be nil without the first line of
    // this script. The type of nb is printed too, so that a count written as a string would not
    // pass for a number.
    return RunLuaOn(level,
                    std::string("True, False = true, false\ndofile(arg[1])\n") + kPrintLevelTable +
                        "io.write(tostring(ene), ' ', type(nb), ' ', nb, '\\n')\n",
                    folder);
}

// Has to follow the order and spacing of what RunInLua prints: the table, then flag, type and
// count, such as "false number 0" for the initial level.
std::string ExpectedLuaView(const LevelGrid& grid, bool enemy, int balls) {
    return PrintedLevelTable(grid) + (enemy ? "true" : "false") + " number " + std::to_string(balls) + "\n";
}

TEST(LevelText, TheGamesLuaReadsWhatWasWritten) {
    if (kNativePathStyle == PathStyle::Windows)
        GTEST_SKIP() << "Lua runs on the build machine: under Wine its output does not reach a Windows pipe, "
                        "and the bytes it reads are the same on every system";
    LevelGrid everyCode;
    const TileCode placeable[] = {0, 1, 2, 3, 4, 5, 6, 7, 50, 51, 52, 53};
    // The twelve codes run down a diagonal from row 2, column 1; i % 10 brings the last two back
    // to rows 2 and 3, at columns 11 and 12, so all of them stay inside the border.
    for (int i = 0; i < 12; ++i) everyCode.Set(2 + i % 10, 1 + i, placeable[i]);
    everyCode.Set(12, 5, kExit);
    LevelGrid manyBalls;
    for (int row = 2; row <= 11; ++row) manyBalls.Set(row, row, kBall);

    // The enemy flag and ball count are given by hand, not worked out from the grid, so a wrong
    // value in the written text shows up as a difference.
    struct Board {
        const char* name;
        LevelGrid grid;
        bool enemy;
        int balls;
    };
    const Board boards[] = {
        {"initial", LevelGrid{}, false, 0}, {"every code", everyCode, true, 1}, {"balls", manyBalls, false, 10}};
    TempFolder folder;
    SaveFileSystem files;
    for (const Board& board : boards) {
        SCOPED_TRACE(board.name);
        // The boards share this one path, so the second and third have to replace the text left by
        // the board before.
        const auto path = folder.Path() / "lvl.x";
        const auto file = files.CreateTextFile(path.string());
        ASSERT_TRUE(file) << file.Error().reason;
        WriteLevelText(board.grid, **file);
        // Commit comes before Lua opens the path, and a failure ends the test here instead of
        // letting Lua read a file that was not finished.
        const Result<> closed = (*file)->Commit();
        ASSERT_TRUE(closed) << closed.Error().reason;
        EXPECT_EQ(RunInLua(path, folder), ExpectedLuaView(board.grid, board.enemy, board.balls));
    }
}

}  // namespace
