#pragma once
// Questions asked of the whole board. Each scans every cell afresh; nothing is cached.

#include <cstdint>

#include "model/LevelGrid.h"

namespace kivo {

bool HasPlayer(const LevelGrid& grid);
bool HasExit(const LevelGrid& grid);
bool HasEnemy(const LevelGrid& grid);  // any code of 50 or more
std::int16_t CountBalls(const LevelGrid& grid);

}  // namespace kivo
