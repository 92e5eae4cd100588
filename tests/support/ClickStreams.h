#pragma once
// Random click streams as a user makes them: pick an enabled palette slot, click a cell of rows 2
// to 12. The same seed always gives the same stream, so a failure can be played again.

#include <random>
#include <vector>

#include "model/PlaceTile.h"
#include "tests/support/PlacementCases.h"

namespace kivo::testing_support {

// The next click of a stream: an enabled slot, chosen evenly, and a cell that takes tiles.
inline Click RandomClick(std::mt19937& random, const Palette& palette) {
    std::vector<int> enabled;
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (palette.Enabled(slot)) enabled.push_back(slot);
    const int slot = enabled[std::uniform_int_distribution<std::size_t>(0, enabled.size() - 1)(random)];
    return {slot, std::uniform_int_distribution(2, 12)(random), std::uniform_int_distribution(0, 17)(random)};
}

// The board and palette that `count` random clicks leave, played straight through PlaceTile.
struct ClickedLevel {
    LevelGrid grid;
    Palette palette;
};

inline ClickedLevel PlayRandomClicks(unsigned seed, int count) {
    std::mt19937 random(seed);
    ClickedLevel level;
    for (int i = 0; i < count; ++i) {
        const Click click = RandomClick(random, level.palette);
        level.palette.Select(click.slot);
        PlaceTile(level.grid, level.palette, click.row, click.column);
    }
    return level;
}

}  // namespace kivo::testing_support
