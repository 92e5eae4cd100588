// The four board queries.
#include <gtest/gtest.h>

#include "model/BoardQueries.h"

using namespace kivo;

// Checks HasPlayer, HasExit, HasEnemy and CountBalls on grids filled directly with Set. This goes
// around the placement rules, so boards that clicks could not produce, such as one with two exits
// or with a ball in a corner, can be asked about as well.
TEST(BoardQueries, InitialLevelHasNothingToFind) {
    const LevelGrid grid;
    EXPECT_FALSE(HasPlayer(grid));
    EXPECT_FALSE(HasExit(grid));
    EXPECT_FALSE(HasEnemy(grid));
    EXPECT_EQ(CountBalls(grid), 0);
}

TEST(BoardQueries, ASingleCellIsFoundWhereverItIs) {
    // The four corners and one inner cell: a scan that starts or stops one row or column off
    // misses at least one corner.
    const std::pair<int, int> cells[] = {{1, 0}, {12, 17}, {12, 0}, {1, 17}, {6, 9}};
    for (auto [row, column] : cells) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << column);
        for (TileCode code : {kPlayer, kExit, 51, kBall}) {
            LevelGrid grid;
            grid.Set(row, column, code);
            EXPECT_EQ(HasPlayer(grid), code == kPlayer);
            EXPECT_EQ(HasExit(grid), code == kExit);
            EXPECT_EQ(HasEnemy(grid), code == 51);
            EXPECT_EQ(CountBalls(grid), code == kBall ? 1 : 0);
        }
    }
}

TEST(BoardQueries, EnemiesAreCodesOfFiftyAndUpComparedAsNumbers) {
    for (TileCode code : {50, 51, 52, 53, 60, 61, 62, 63}) {
        LevelGrid grid;
        grid.Set(7, 7, code);
        EXPECT_TRUE(HasEnemy(grid)) << code;
    }
    LevelGrid lowCodes;
    // The 18 columns take the codes 0 to 7 twice and then 0 and 1, so every code below 8 is
    // present and none may count as an enemy.
    for (int column = 0; column <= 17; ++column) lowCodes.Set(5, column, column % 8);  // 6 and 7 included
    EXPECT_FALSE(HasEnemy(lowCodes));
}

TEST(BoardQueries, BooleansDoNotCountAndBallsDo) {
    LevelGrid grid;
    grid.Set(2, 1, kBall);
    grid.Set(11, 16, kBall);
    grid.Set(3, 3, kExit);
    grid.Set(4, 4, kExit);
    int next = 2;  // each in a column of its own
    // Six codes go into columns 2 to 7 of row 9; none of them may raise the ball count above 2.
    for (TileCode other : {kPlayer, 6, 50, 63, kWall, 1}) grid.Set(9, next++, other);
    EXPECT_EQ(CountBalls(grid), 2);
    EXPECT_TRUE(HasExit(grid));
    EXPECT_TRUE(HasPlayer(grid));
    EXPECT_TRUE(HasEnemy(grid));  // present, and still no ball among them

    LevelGrid allBalls;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) allBalls.Set(row, column, kBall);
    // 12 rows of 18 columns.
    EXPECT_EQ(CountBalls(allBalls), 216);
}

TEST(BoardQueries, PlayerAndExitAreIndependentAndFollowTheBoard) {
    LevelGrid grid;
    grid.Set(12, 8, kExit);
    EXPECT_FALSE(HasPlayer(grid));
    EXPECT_TRUE(HasExit(grid));
    grid.Set(5, 3, kPlayer);
    EXPECT_TRUE(HasPlayer(grid));
    grid.Set(5, 3, 1);  // covered by dirt
    EXPECT_FALSE(HasPlayer(grid));
}
