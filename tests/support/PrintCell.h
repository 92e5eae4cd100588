#pragma once
// Cells in the checks' messages as "row,column".

#include <ostream>

#include "model/Cell.h"

namespace kivo {

inline std::ostream& operator<<(std::ostream& out, const Cell& cell) { return out << cell.row << "," << cell.column; }

}  // namespace kivo
