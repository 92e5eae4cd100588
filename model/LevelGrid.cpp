#include "LevelGrid.h"

#include <stdexcept>
#include <string>

namespace kivo {

void LevelGrid::PutInitialLevel() {
    for (int row = kFirstRow; row <= kLastRow; ++row)
        for (int column = 0; column <= kLastColumn; ++column) {
            const bool border = row == kFirstRow || row == kLastRow || column == 0 || column == kLastColumn;
            Set(row, column, border ? kWall : kBlank);
        }
}

std::size_t LevelGrid::Index(int row, int column) {
    if (row < kFirstRow || row > kLastRow || column < 0 || column > kLastColumn)
        throw std::out_of_range("no cell at row " + std::to_string(row) + ", column " + std::to_string(column));
    return static_cast<std::size_t>(row - kFirstRow) * kColumns + static_cast<std::size_t>(column);
}

}  // namespace kivo
