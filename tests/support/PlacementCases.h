#pragma once
// Single clicks on a board cell and what each must give: the cell's code and picture, the palette
// changes in their order and the palette after them. The model's rules and the window's mouse and
// keyboard are all held to the same table.

#include <ostream>
#include <vector>

#include "model/PlaceTile.h"

namespace kivo::testing_support {

using Kind = PaletteChange::Kind;

inline constexpr int kDirtSlot = 2, kBallSlot = 0, kEnemyDownSlot = 3, kWallSlot = 15;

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

inline const PaletteChange kEnablePlayer{Kind::Enable, kPlayerSlot}, kEnableExit{Kind::Enable, kExitSlot};
inline const std::vector<PaletteChange> kPlayerPlaced{
    {Kind::Disable, kPlayerSlot}, {Kind::ClearSelected, kPlayerSlot}, {Kind::Select, kBlankSlot}};
inline const std::vector<PaletteChange> kExitPlaced{
    {Kind::Disable, kExitSlot}, {Kind::ClearSelected, kExitSlot}, {Kind::Select, kBlankSlot}};

inline std::vector<PaletteChange> Join(std::vector<PaletteChange> a, const std::vector<PaletteChange>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline const PlacementCase kCases[] = {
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

inline void PrintTo(const PlacementCase& c, std::ostream* out) { *out << c.name; }

}  // namespace kivo::testing_support
