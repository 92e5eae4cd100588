#pragma once
// Reads a level text as the game's Lua 5.1 reads it: the text WriteLevelText writes, and the same
// level edited by hand. A first line that begins with "#" is skipped, as Lua's loadfile skips it.
// Between tokens any whitespace (CR LF, LF CR, LF or CR alone ending lines) and comments, "--" to
// the line's end or "--[[ ]]" (with any level of "="); "," or ";" between fields, and one after the
// last; any numeral of Lua 5.1 whose value is a tile code ("2", "02", "0x2", "2.0", "1e-400" for
// 0), but no hexadecimal fraction or "p" exponent, which only some C libraries add. Other
// assignments of a number, true, false, nil or a name (the enemy flag and ball count among them)
// are skipped, as the board is the truth and the next save works them out again. Anything else (a
// call, a string, an expression, a keyed field, a second level table) is refused, and so is a
// board that breaks a rule (walls, the bottom row, one player, one exit) or has another shape.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "model/LevelGrid.h"
#include "model/Stamp.h"

namespace kivo {

// Where the text first goes wrong (line and column 1-based, the column counted in bytes), and what
// is wrong there, as an English sentence.
struct ReadError {
    int line;
    int column;
    std::string what;
    friend bool operator==(const ReadError&, const ReadError&) = default;
};

// A level text is 534 bytes; a hand-edited one may carry comments, but nothing near this.
inline constexpr std::size_t kLevelTextLimit = std::size_t{64} * 1024;

std::variant<LevelGrid, ReadError> ReadLevelText(std::string_view text);

}  // namespace kivo

namespace kivo {

// A region's rows, as RowsText writes them or as typed by hand in the level table's own form:
// rows of codes in braces, each separated from the next by "," or ";", with the same whitespace,
// comments and numerals as a level text. Refused: anything but rows (a whole level text among
// them), rows of different lengths, more than 12 rows or 18 codes, a second player or exit.
std::variant<Stamp, ReadError> ReadRowsText(std::string_view text);

}  // namespace kivo
