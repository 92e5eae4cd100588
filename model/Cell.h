#pragma once
// One board cell, named by row (1 to 12) and column (0 to 17).

namespace kivo {

struct Cell {
    int row;
    int column;
    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace kivo
