#pragma once
// Steps of an edit shared by the model's tests: the editor's state, a stroke through cells' middles
// and the boards the tests start from.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/CellLine.h"
#include "model/LevelEditor.h"
#include "model/TileCode.h"
#include "tests/support/PlacementCases.h"

namespace kivo::testing_support {

// What differs between two palettes, or empty text.
inline std::string PaletteDifference(const Palette& actual, const Palette& expected, bool selection = true) {
    std::ostringstream out;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (actual.Enabled(slot) != expected.Enabled(slot)) out << "slot " << slot << " enabled; ";
        if (selection && actual.Selected(slot) != expected.Selected(slot)) out << "slot " << slot << " selected; ";
    }
    return out.str();
}

// The cells whose codes differ between two boards, in reading order.
inline std::vector<Cell> DifferingCells(const LevelGrid& a, const LevelGrid& b) {
    std::vector<Cell> cells;
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column)
            if (a.At(row, column) != b.At(row, column)) cells.push_back({row, column});
    return cells;
}

struct State {
    LevelGrid grid;
    Palette palette;
    friend bool operator==(const State&, const State&) = default;
};
inline State StateOf(const LevelEditor& editor) { return {editor.Grid(), editor.Palette()}; }

// A board with dirt along rows 4 to 6, inside the walls, and nothing to undo.
inline LevelEditor DirtRows() {
    LevelEditor editor;
    editor.Select(kDirtSlot);
    for (int row = 4; row <= 6; ++row)
        for (int column = 1; column <= 16; ++column) editor.PlaceAt({row, column});
    LevelEditor fresh;
    fresh.Load(editor.Grid());
    fresh.Select(kDirtSlot);
    return fresh;
}

// The pointer in the middle of a cell, or off the board.
inline std::optional<BoardPoint> Middle(std::optional<Cell> cell) {
    return cell ? std::optional(CentreOf(*cell)) : std::nullopt;
}

inline Changed Stroke(LevelEditor& editor, const std::vector<std::optional<Cell>>& points) {
    Changed changed;
    editor.BeginStroke();
    for (const auto& point : points) {
        const Changed now = editor.StrokeTo(Middle(point));
        changed.cells.insert(changed.cells.end(), now.cells.begin(), now.cells.end());
    }
    editor.EndStroke();
    return changed;
}

// An opened level: dirt at 4,4, the player at 5,5, the exit at 12,8 (or at 7,8), and the second
// enemy kind at 6,6; the ball in the hand.
inline LevelEditor Placed(bool exitInside = false) {
    LevelGrid grid;
    grid.Set(4, 4, 1);
    grid.Set(5, 5, kPlayer);
    grid.Set(exitInside ? 7 : 12, 8, kExit);
    grid.Set(6, 6, 61);
    LevelEditor editor;
    editor.Load(grid);
    editor.Select(kBallSlot);
    return editor;
}

}  // namespace kivo::testing_support
