#pragma once
// Single clicks on a board cell and what each must give: the cell's code and picture and the
// palette after them. The model's rules and the window's mouse and keyboard are all held to the
// same table.

#include <ostream>
#include <vector>

#include "model/PlaceTile.h"

namespace kivo::testing_support {

// The table writes the other enemies' slots as plain numbers: 6 up, 4 left, 5 right. Slots do not
// follow tile codes: slot 3 gives 51, slot 6 gives 50.
inline constexpr int kDirtSlot = 2, kBallSlot = 0, kEnemyDownSlot = 3, kWallSlot = 15;

// Row comes before column. In the table, column 0 is the left wall, 17 the right wall and row 12
// the bottom row.
struct Click {
    int slot, row, column;
};

struct PlacementCase {
    const char* name;
    std::vector<Click> before;  // clicks that set the board up, each after selecting its slot
    Click click;
    TileCode code;
    const char* picture;
    int selectedAfter;
    bool playerSlotEnabled, exitSlotEnabled;
};

inline const PlacementCase kCases[] = {
    {"dirt inside", {}, {kDirtSlot, 5, 3}, 1, "dirt", kDirtSlot, true, true},
    {"player inside", {}, {kPlayerSlot, 5, 3}, 4, "player", kBlankSlot, false, true},
    {"dirt over the player", {{kPlayerSlot, 5, 3}}, {kDirtSlot, 5, 3}, 1, "dirt", kDirtSlot, true, true},
    {"ball beside the player", {{kPlayerSlot, 5, 3}}, {kBallSlot, 8, 9}, 5, "ball", kBallSlot, false, true},
    {"exit in the bottom row", {}, {kExitSlot, 12, 8}, 3, "exit2", kBlankSlot, true, false},
    {"ball in the bottom row", {}, {kBallSlot, 12, 8}, 0, "wall", kBallSlot, true, true},
    {"blank over the bottom exit", {{kExitSlot, 12, 8}}, {kBlankSlot, 12, 8}, 0, "wall", kBlankSlot, true, true},
    {"player in the bottom row", {}, {kPlayerSlot, 12, 4}, 0, "wall", kPlayerSlot, true, true},
    {"player on the left wall", {}, {kPlayerSlot, 7, 0}, 0, "wall", kPlayerSlot, true, true},
    {"exit on the right wall", {}, {kExitSlot, 7, 17}, 0, "wall", kExitSlot, true, true},
    {"player over the exit", {{kExitSlot, 9, 9}}, {kPlayerSlot, 9, 9}, 4, "player", kBlankSlot, false, true},
    {"exit over the player", {{kPlayerSlot, 3, 3}}, {kExitSlot, 3, 3}, 3, "exit2", kBlankSlot, true, false},
    {"enemy up", {}, {6, 4, 4}, 50, "Enemy1up", 6, true, true},
    {"enemy down", {}, {kEnemyDownSlot, 11, 16}, 51, "Enemy1down", kEnemyDownSlot, true, true},
    {"enemy left", {}, {4, 2, 1}, 52, "Enemy1left", 4, true, true},
    {"enemy right", {}, {5, 6, 6}, 53, "Enemy1right", 5, true, true},
    {"enemy in the bottom row", {}, {kEnemyDownSlot, 12, 3}, 0, "wall", kEnemyDownSlot, true, true},
    {"wall inside", {}, {kWallSlot, 6, 6}, 0, "wall", kWallSlot, true, true},
    {"ball beside both",
     {{kPlayerSlot, 2, 2}, {kExitSlot, 12, 2}},
     {kBallSlot, 4, 4},
     5,
     "ball",
     kBallSlot,
     false,
     false},
};

// GoogleTest finds this by argument lookup and shows the row's name in place of its raw bytes.
inline void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

}  // namespace kivo::testing_support
