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
#include "CellLine.h"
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
    const kivo::Palette& Palette() const { return palette_; }

    // A click on a palette slot; a disabled slot is ignored. Not an undo step.
    void Select(int slot);

    // A click or Space on a cell: PlaceTile, one undo step. The clicked cell is always in the
    // result, since the window repaints it on every click. Row 1 and anything off the board give
    // nothing; a click that changes neither board nor palette leaves no step.
    Changed Click(int row, int column);

    // A right-click on a cell takes its tile into the hand: the slot of its code is selected, as
    // a click on the slot would, which is no undo step. The player and the exit, whose slots are
    // off while they are on the board, are lifted instead: their cell is placed blank under the
    // rules (in the bottom row that leaves wall), which turns their slot on, and that slot is
    // selected, so the next click puts them down elsewhere; that is one undo step. A tile whose
    // slot stays off (the second enemy kind of an opened level) and anything off the board change
    // nothing. Row 1 and the side columns hold walls: a right-click there picks the wall slot.
    // Putting the lifted tile down elsewhere, by the next step that places that slot with no other
    // change before it (a click, a stroke, a rectangle, a line or a fill), joins the lift's step:
    // the move is one undo step, which puts the tile back where it was; redo moves it again.
    Changed Pick(Cell cell);

    // A filled rectangle between two corner cells, in either order: every cell of it, row by row
    // and left to right, as clicks in that order would place it, up to the cell that gives up the
    // slot selected at the start (the player or the exit placed) and nothing after it, as a stroke
    // does. Row 1 takes nothing. One undo step; nothing at all when a corner is off the board.
    Changed Rectangle(Cell corner, Cell opposite);

    // A straight line of cells from the pressed cell to the released one (CellsOnLine): every cell
    // of it in order from `from`, as clicks in that order would place them, up to the cell that
    // gives up the slot selected at the start and nothing after it; row 1 takes nothing. One undo
    // step; nothing at all when an end is off the board.
    Changed Line(Cell from, Cell to);

    // A fill from a clicked cell: the cells that hold its code and are connected to it through
    // cells of that code across edges (not corners), inside the fixed border, so the border (row 1,
    // columns 0 and 17) never belongs to a region; they take the tile in reading order, as clicks
    // would. One undo step. Nothing on the border or when the cell holds the selected slot's code;
    // the player and the exit are placed on the clicked cell alone, as a click places them.
    Changed Fill(Cell cell);

    // A painting stroke. The slot selected at BeginStroke is the one it places; once the rules
    // disable that slot (the player or the exit placed), or another slot is selected, it places
    // nothing more. StrokeTo gets the pointer's position, or nullopt while the pointer is off the
    // board (a position off the board counts as nullopt). Each call places, in order, every cell
    // that the straight segment from the previous position (none after one off the board) to this
    // one passes through (CellsOnSegment) and that the stroke has not placed yet; row 1 takes
    // nothing. EndStroke makes the whole stroke one undo step (none when nothing changed). A press
    // and release on one cell equals Click. A click, a pick, a rectangle, a line, a fill, undo and
    // redo end a stroke in progress first.
    void BeginStroke();
    Changed StrokeTo(std::optional<BoardPoint> point);
    void EndStroke();
    bool InStroke() const { return stroke_.has_value(); }

    bool CanUndo() const { return done_ > 0; }
    bool CanRedo() const { return done_ < steps_.size(); }
    // Undo gives every cell and each slot's on or off state exactly as before the step, redo as
    // the step left them. The tile in the hand moves only where the step itself moved it (placing
    // the player or the exit moved it to blank, a lift to the lifted tile's slot): then it goes
    // back to where it was before, or after, that step. Otherwise it stays where the user put it,
    // unless that slot is now off: then blank is selected.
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
    static void Restore(kivo::Palette& palette, PaletteState state);
    void Place(Cell cell, Pending& pending, Changed& changed);
    // Places `cell` for a stroke or a rectangle holding `slot`; false once that slot is given up.
    bool PlaceHolding(int slot, Cell cell, Pending& pending, Changed& changed);
    // Records the step; one that puts a just lifted tile down joins the lift's step.
    void Finish(Pending& pending);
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
