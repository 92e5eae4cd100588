#pragma once
// The board: 12 rows (1 at the top to 12 at the bottom) by 18 columns (0 to 17), one code a cell.

#include <algorithm>
#include <array>

#include "model/TileCode.h"

namespace kivo {

class LevelGrid {
public:
    static constexpr int kRows = 12;
    static constexpr int kColumns = 18;
    static constexpr int kFirstRow = 1;
    static constexpr int kLastRow = kRows;
    static constexpr int kLastColumn = kColumns - 1;

    LevelGrid() { PutInitialLevel(); }

    // Wall all round, blank inside.
    void PutInitialLevel();

    // Rows 1 to 12, columns 0 to 17; anything else throws std::out_of_range.
    TileCode At(int row, int column) const { return cells_.at(Index(row, column)); }
    void Set(int row, int column, TileCode code) { cells_.at(Index(row, column)) = code; }

    // True when some cell holds the code: a scan of the cells in memory, for the queries a
    // placement asks twice.
    bool Holds(TileCode code) const { return std::find(cells_.begin(), cells_.end(), code) != cells_.end(); }

    friend bool operator==(const LevelGrid&, const LevelGrid&) = default;

private:
    static std::size_t Index(int row, int column) {
        if (row < kFirstRow || row > kLastRow || column < 0 || column > kLastColumn) NoSuchCell(row, column);
        return static_cast<std::size_t>(row - kFirstRow) * kColumns + static_cast<std::size_t>(column);
    }
    [[noreturn]] static void NoSuchCell(int row, int column);
    std::array<TileCode, std::size_t{kRows} * kColumns> cells_{};
};

}  // namespace kivo
