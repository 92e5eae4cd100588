/*
 * Gives a grid its starting codes and throws for cells outside it.
 */
#include "model/LevelGrid.h"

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

// Index calls this before computing a position, and since it never returns, the arithmetic there
// sees only cells in range.
void LevelGrid::NoSuchCell(int row, int column) {
    std::string message = "no cell at row ";
    message += std::to_string(row);
    message += ", column ";
    message += std::to_string(column);
    throw std::out_of_range(message);
}

}  // namespace kivo
