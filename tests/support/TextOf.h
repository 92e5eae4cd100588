#pragma once
// The level text of a board, as a string.

#include <string>

#include "LevelText.h"

namespace kivo::testing_support {

inline std::string TextOf(const LevelGrid& grid) {
    MemoryText text;
    WriteLevelText(grid, text);
    return text.Text();
}

}  // namespace kivo::testing_support
