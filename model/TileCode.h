#pragma once
// Tile codes and the tile catalogue: the sixteen codes the game knows, the picture that shows each,
// and the palette slot that offers it.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kivo {

// A tile code as the game reads it. The level text writes it back as its decimal text; every code on
// the board is one of the sixteen of the catalogue, so an integer per cell behaves like that text.
using TileCode = int;

inline constexpr TileCode kWall = 0;
inline constexpr TileCode kBlank = 2;
inline constexpr TileCode kExit = 3;
inline constexpr TileCode kPlayer = 4;
inline constexpr TileCode kBall = 5;
inline constexpr TileCode kFirstEnemy = 50;  // every code from here up is an enemy

inline constexpr int kSlotCount = 16;
inline constexpr int kBlankSlot = 1;
inline constexpr int kExitSlot = 11;
inline constexpr int kPlayerSlot = 12;

struct TileInfo {
    TileCode code;
    std::string_view picture;  // file name stem in Pic/
    std::string_view name;     // the tile as a person reads it, for screen readers
    int slot;                  // index in the palette that offers the code
    int left, top;             // the slot button's place in the palette frame, in twips
    bool enabledAtStart;
};

// In code order; the slots are deliberately not in that order.
inline constexpr std::array<TileInfo, kSlotCount> kCatalogue{{
    {0, "wall", "wall", 15, 600, 720, true},
    {1, "dirt", "dirt", 2, 600, 240, true},
    {2, "blank", "empty cell", 1, 120, 240, true},
    {3, "exit2", "exit", 11, 120, 1200, true},
    {4, "player", "player", 12, 600, 1200, true},
    {5, "ball", "ball", 0, 120, 1680, true},
    {6, "rock", "rock", 13, 600, 1680, true},
    {7, "wall2", "second wall", 14, 120, 720, true},
    {50, "Enemy1up", "enemy 1 up", 6, 600, 2640, true},
    {51, "Enemy1down", "enemy 1 down", 3, 120, 2160, true},
    {52, "Enemy1left", "enemy 1 left", 4, 600, 2160, true},
    {53, "Enemy1right", "enemy 1 right", 5, 120, 2640, true},
    {60, "Enemy2up", "enemy 2 up", 10, 600, 3600, false},
    {61, "Enemy2down", "enemy 2 down", 7, 120, 3120, false},
    {62, "Enemy2left", "enemy 2 left", 8, 600, 3120, false},
    {63, "Enemy2right", "enemy 2 right", 9, 120, 3600, false},
}};

// The spoken name of the tile a picture shows; the picture name itself for any other name.
std::string_view TileName(std::string_view picture);
// The picture of a code; none for a code outside the catalogue.
std::optional<std::string_view> PictureName(TileCode code);
// The catalogue entry of a palette slot (0 to 15); throws std::out_of_range otherwise.
const TileInfo& SlotInfo(int slot);
TileCode SlotCode(int slot);
std::optional<int> SlotOf(TileCode code);

std::string CodeText(TileCode code);

}  // namespace kivo
