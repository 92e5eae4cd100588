#include "CellLine.h"

#include <algorithm>
#include <cstdlib>

namespace kivo {

std::vector<Cell> CellsOnLine(Cell from, Cell to) {
    const int dx = std::abs(to.column - from.column), dy = -std::abs(to.row - from.row);
    const int stepX = from.column < to.column ? 1 : -1, stepY = from.row < to.row ? 1 : -1;
    std::vector<Cell> cells;
    cells.reserve(static_cast<std::size_t>(std::max(dx, -dy)) + 1);
    Cell at = from;
    for (int error = dx + dy;;) {
        cells.push_back(at);
        if (at == to) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            at.column += stepX;
        }
        if (twice <= dx) {
            error += dx;
            at.row += stepY;
        }
    }
    return cells;
}

}  // namespace kivo
