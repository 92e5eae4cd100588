#pragma once
// The one level being edited: the board, the palette, the undo history and the saved state.
// Every change to a cell goes through PlaceTile, so clicks, strokes, stamps, undo and redo all keep
// the placement rules' invariants.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "model/Cell.h"
#include "model/CellLine.h"
#include "model/LevelGrid.h"
#include "model/Palette.h"
#include "model/Stamp.h"

namespace kivo {

// The cells whose code may have changed: the window repaints those and diffs the palette itself.
struct Changed {
    std::vector<Cell> cells;
};

class LevelEditor {
public:
    LevelEditor();  // the initial level and palette of start-up

    const LevelGrid& Grid() const { return grid_; }
    const kivo::Palette& Palette() const { return palette_; }

    // A click on a palette slot; a disabled slot is ignored. Not an undo step.
    void Select(int slot);

    // One cell placed on its own (Space on the focused cell, a screen reader's press; the mouse
    // paints through BeginStroke/StrokeTo): PlaceTile, one undo step. The cell is always in the
    // result, since the window repaints it every time. Row 1 and anything off the board give
    // nothing; a placement that changes neither board nor palette leaves no step.
    Changed PlaceAt(Cell cell);

    // A right-click: the cell's slot is selected; the player or the exit is lifted instead (one
    // undo step), and putting it down by the next placement of that slot joins that step, so a
    // move is one step. Pinned by the Pick suite (model_pick_test.cpp) and model_line_fill_test.cpp.
    Changed Pick(Cell cell);

    // Every cell between two corners, in reading order, as clicks would place them; one undo step,
    // nothing when a corner is off the board (Rectangles, model_rectangle_test.cpp).
    Changed Rectangle(Cell corner, Cell opposite);

    // The cells of CellsOnLine from `from`, as clicks in that order would place them; one undo
    // step, nothing when an end is off the board (Lines, model_line_fill_test.cpp).
    Changed Line(Cell from, Cell to);

    // The cells whose code Rectangle or Line would change now, in reading order; the level is left
    // as it is. What a drag's outline marks (Rectangles, Lines).
    std::vector<Cell> RectangleChanges(Cell corner, Cell opposite) const;
    std::vector<Cell> LineChanges(Cell from, Cell to) const;

    // The region of the cell's code, 4-connected inside the border (rows 2 to 11, columns 1 to 16),
    // placed in reading order as clicks would; one undo step; the player or exit fills one cell. A
    // border cell takes no fill (Fills, model_line_fill_test.cpp).
    Changed Fill(Cell cell);

    // The stamp with its top left at the cell, as PlaceStamp places it; one undo step of its own,
    // also right after a lift. Nothing when the cell is off the board (StampPlacement,
    // model_stamp_test.cpp).
    Changed StampAt(const Stamp& stamp, Cell at);

    // Every cell between two corners gets the empty cell as a click with it would place it, the
    // slot in the hand kept; one undo step, nothing when a corner is off the board.
    Changed Empty(Cell corner, Cell opposite);

    // A painting stroke of the slot selected at its start: each StrokeTo places the cells the segment
    // from the last position crosses (CellsOnSegment), until that slot goes off; nullopt is off the
    // board. The stroke is one undo step; any other edit ends it first (Strokes, model_stroke_test.cpp).
    void BeginStroke();
    Changed StrokeTo(std::optional<BoardPoint> point);
    void EndStroke();
    bool InStroke() const { return stroke_.has_value(); }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Every cell and slot state exactly as before (or after) the step; the tile in the hand moves
    // only where the step moved it (UndoRedo, model_undo_test.cpp, against a replay).
    Changed Undo();
    Changed Redo();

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
        std::optional<BoardPoint> last;
        std::bitset<std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> placed;
        Pending pending;
    };

    static PaletteState Capture(const kivo::Palette& palette);
    // The cells that placing `cells(place)` gives `place` in turn, holding the selected slot, would
    // change.
    template <typename Cells>
    std::vector<Cell> ChangesOf(Cells cells) const;
    static void Restore(kivo::Palette& palette, PaletteState state);
    void Place(Cell cell, Pending& pending, Changed& changed);
    // Places `cell` for a stroke or a rectangle holding `slot`; false once that slot is given up.
    bool PlaceHolding(int slot, Cell cell, Pending& pending, Changed& changed);
    // Records the step; one that puts a just lifted tile down joins the lift's step.
    void Finish(Pending& pending);
    // One undo step of an edit: the palette before it, the cells `places(pending, changed)` puts
    // down, then Finish. Each edit ends a stroke and checks its cells first.
    template <class Places>
    Changed OneStep(Places places);
    void ApplyStep(const Step& step, bool forward, Changed& changed);
    void ClearHistory();

    LevelGrid grid_;
    kivo::Palette palette_;
    std::optional<LevelGrid> saved_;
    std::vector<Step> steps_;
    std::size_t done_ = 0;  // steps_[0, done_) are done, the rest can be redone
    std::optional<Stroke> stroke_;
    // The last done step lifted the player or the exit off the board; its slot and the step.
    struct Lift {
        int slot;
        std::size_t step;
    };
    std::optional<Lift> lift_;
};

}  // namespace kivo
