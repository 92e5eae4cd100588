#pragma once
// Reads back the level text that WriteLevelText writes, and nothing looser: the same 18 lines, each
// ended by CR LF or LF, the last with one line end or none. The board rules are checked as well
// (walls, the bottom row, one player, one exit). The enemy flag and ball count must be well-formed,
// but the board is the truth: the next save works them out again.

#include <string>
#include <string_view>
#include <variant>

#include "LevelGrid.h"

namespace kivo {

// Where the text first goes wrong (line and column 1-based, the column counted in bytes), and what
// is wrong there, as an English sentence.
struct ReadError {
    int line;
    int column;
    std::string what;
    friend bool operator==(const ReadError&, const ReadError&) = default;
};

std::variant<LevelGrid, ReadError> ReadLevelText(std::string_view text);

}  // namespace kivo
