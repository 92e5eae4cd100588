#pragma once
// The one level being edited: the board, the palette, the undo history and the saved state.
// Every change to a cell goes through PlaceTile, so clicks, strokes, undo and redo all keep the
// placement rules' invariants.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Cell.h"
#include "LevelGrid.h"
#include "Palette.h"

namespace kivo {

// The cells whose code may have changed: the window repaints those and diffs the palette itself.
struct Changed {
    std::vector<Cell> cells;
};

class LevelEditor {
public:
    LevelEditor();  // the initial level and palette of start-up

    const LevelGrid& Grid() const { return grid_; }
    const Palette& Tiles() const { return palette_; }

    // A click on a palette slot; a disabled slot is ignored. Not an undo step.
    void Select(int slot);

    // A click or Space on a cell: PlaceTile, one undo step. The clicked cell is always in the
    // result, since the window repaints it on every click. Row 1 and anything off the board give
    // nothing; a click that changes neither board nor palette leaves no step.
    Changed Click(int row, int column);

    // A painting stroke. The slot selected at BeginStroke is the one it places; once the rules
    // disable that slot (the player or the exit placed), or another slot is selected, it places
    // nothing more. StrokeTo gets the
    // cell under the pointer, or nullopt while the pointer is off the board; each call places, in
    // order, every cell on the line from the previous cell (none after nullopt) to this one that
    // the stroke has not placed yet; row 1 takes nothing. EndStroke makes the whole stroke one
    // undo step (none when nothing changed). A press and release on one cell equals Click.
    void BeginStroke();
    Changed StrokeTo(std::optional<Cell> cell);
    void EndStroke();
    bool InStroke() const { return stroke_.has_value(); }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    Changed Undo();  // board and palette exactly as before the step (ends a stroke first)
    Changed Redo();  // board and palette exactly as the step left them

    // New: the initial level and palette; history cleared; counts as saved.
    Changed Reset();
    // Open: that board, and the palette as the rules leave it: the player and exit slots off while
    // on the board, slots 7 to 10 off, the selection to blank if its slot went off. History
    // cleared; counts as saved.
    Changed Load(const LevelGrid& grid);

    // A level brought back after the editor ended without saving it: the board and palette as
    // Load leaves them, history cleared, and no saved board at all, so it counts as modified
    // until it is saved, whatever it holds.
    Changed Recover(const LevelGrid& grid);

    // Differs from the last new/opened/saved board, or was recovered and not saved since.
    bool Modified() const { return !saved_ || grid_ != *saved_; }
    void MarkSaved() { saved_ = grid_; }  // after a successful save

    // The bytes the undo history holds (its steps and their cell changes).
    std::size_t HistoryBytes() const;

private:
    struct PaletteState {  // one bit a slot
        std::uint16_t enabled = 0, selected = 0;
        friend bool operator==(const PaletteState&, const PaletteState&) = default;
    };
    struct CellChange {
        std::uint8_t row, column, before, after;
    };
    struct Step {
        std::vector<CellChange> cells;
        PaletteState before, after;
    };
    // The step being built by a click or a stroke: the first code of each cell it touched.
    struct Pending {
        Step step;
        std::bitset<std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> touched;
    };
    struct Stroke {
        int slot;
        std::optional<Cell> last;
        std::bitset<std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> placed;
        Pending pending;
    };

    static PaletteState Capture(const Palette& palette);
    static void Restore(Palette& palette, PaletteState state);
    void Place(Cell cell, Pending& pending, Changed& changed);
    void Finish(Pending& pending);
    void ApplyStep(const Step& step, bool forward, Changed& changed);
    void ClearHistory();

    LevelGrid grid_;
    Palette palette_;
    std::optional<LevelGrid> saved_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest can be redone
    std::optional<Stroke> stroke_;
};

}  // namespace kivo
