#pragma once
// A stamp written as its rows of codes, for the tests' tables.

#include <vector>

#include "model/Stamp.h"
#include "model/TileCode.h"

namespace kivo::testing_support {

using Rows = std::vector<std::vector<TileCode>>;

inline Stamp StampOf(const Rows& rows) {
    std::vector<TileCode> codes;
    for (const auto& row : rows) codes.insert(codes.end(), row.begin(), row.end());
    return {static_cast<int>(rows.size()), static_cast<int>(rows.front().size()), codes};
}

}  // namespace kivo::testing_support
