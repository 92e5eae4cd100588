/*
 * Turns clicks, drags, fills and stamps into undo steps, each holding the changed cells' codes and
 * the palette's slot bits from before and after. An edit ends a running stroke, captures the
 * palette into a Pending, places its cells, and hands the Pending to Finish, which appends the
 * step to steps_ or merges it into a lift just before it. A stroke does the same spread over
 * several calls, with its Pending kept in stroke_. Undo and Redo move done_ along steps_ and write
 * the stored codes straight into the grid.
 */
#include "model/LevelEditor.h"

#include <algorithm>
#include <utility>

#include "model/BoardQueries.h"
#include "model/PlaceStamp.h"
#include "model/PlaceTile.h"

namespace kivo {

namespace {

// Asked before a cell reaches the grid or IndexOf: LevelGrid::At throws off the board, and IndexOf
// has no check of its own.
bool OnBoard(Cell cell) {
    return cell.row >= LevelGrid::kFirstRow && cell.row <= LevelGrid::kLastRow && cell.column >= 0 &&
           cell.column <= LevelGrid::kLastColumn;
}

// Rows 2 to 12: row 1 has no click action at all.
bool TakesTiles(Cell cell) { return OnBoard(cell) && cell.row > LevelGrid::kFirstRow; }

// Row by row from row 1, so row 2, column 3 gives 1 * 18 + 3 = 21 and the last cell 11 * 18 + 17 =
// 215, the top bit of the 216-bit sets. The cell must be on the board.
std::size_t IndexOf(Cell cell) {
    return static_cast<std::size_t>(cell.row - LevelGrid::kFirstRow) * LevelGrid::kColumns +
           static_cast<std::size_t>(cell.column);
}

// Whether a stroke, a rectangle or a line holding the slot goes on: not once the slot is off (the
// player or the exit placed) or no longer the one selected.
bool StillHeld(const Palette& palette, int slot) {
    // -1 means that no slot was selected; it is tested first because Enabled would throw for it.
    return slot >= 0 && palette.Enabled(slot) && palette.Selected(slot);
}

// Rows 2 to 12 of the rectangle between two corners on the board, in reading order, each given to
// `place` until it gives false.
template <typename Place>
void EachOfRectangle(Cell corner, Cell opposite, Place place) {
    // With both corners in row 1, top is 2 and bottom 1, so nothing is visited. Corners (1, 5) and
    // (3, 2) give rows 2 to 3, columns 2 to 5.
    const int top = std::max(std::min(corner.row, opposite.row), LevelGrid::kFirstRow + 1);
    const int left = std::min(corner.column, opposite.column), right = std::max(corner.column, opposite.column);
    const int bottom = std::max(corner.row, opposite.row);
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (!place(Cell{row, column})) return;
}

// The cells of CellsOnLine that take tiles, in order, each given to `place` until it gives false.
template <typename Place>
void EachOfLine(Cell from, Cell to, Place place) {
    // A cell in row 1 is skipped without ending the walk; only `place` giving false ends it.
    for (const Cell& cell : CellsOnLine(from, to))
        if (TakesTiles(cell) && !place(cell)) return;
}

Changed EveryCell() {
    Changed changed;
    changed.cells.reserve(std::size_t{LevelGrid::kRows} * LevelGrid::kColumns);
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column) changed.cells.push_back({row, column});
    return changed;
}

}  // namespace

// grid_ is declared before saved_, so it is already built when copied here, and a new editor
// counts as unmodified.
LevelEditor::LevelEditor() : saved_(grid_) {}

// Slot n is bit n: with only slots 0 and 2 enabled, `enabled` is 1 + 4 = 5. Sixteen slots just
// fill the 16 bits.
LevelEditor::PaletteState LevelEditor::Capture(const kivo::Palette& palette) {
    PaletteState state;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const auto bit = static_cast<std::uint16_t>(1u << slot);
        if (palette.Enabled(slot)) state.enabled |= bit;
        if (palette.Selected(slot)) state.selected |= bit;
    }
    return state;
}

// The palette keeps exactly one slot selected, so the first selected bit is the whole selection.
void LevelEditor::Restore(kivo::Palette& palette, PaletteState state) {
    // Every slot's selection is cleared in the loop, so a state without a selected bit leaves none
    // selected.
    std::optional<int> selected;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        palette.SetEnabled(slot, (state.enabled >> slot) & 1u);
        palette.ClearSelected(slot);
        if (!selected && ((state.selected >> slot) & 1u)) selected = slot;
    }
    if (selected) palette.Select(*selected);
}

// Does not end a stroke, but while another slot is selected StillHeld fails and the stroke places
// nothing.
void LevelEditor::Select(int slot) {
    if (slot >= 0 && slot < kSlotCount && palette_.Enabled(slot)) palette_.Select(slot);
}

// PlaceTile writes the clicked cell and the two side walls of its row; the first code of each is
// kept so that the step holds only what it changed.
void LevelEditor::Place(Cell cell, Pending& pending, Changed& changed) {
    const Cell written[] = {cell, {cell.row, 0}, {cell.row, LevelGrid::kLastColumn}};
    for (const Cell& c : written) {
        // A cell in column 0 or 17 is in the list twice, and a stroke meets the same walls again
        // with each cell of a row. The touched bit keeps one record a cell, with the code from
        // before the whole step, so this must run before PlaceTile.
        if (pending.touched[IndexOf(c)]) continue;
        pending.touched[IndexOf(c)] = true;
        const auto code = static_cast<std::uint8_t>(grid_.At(c.row, c.column));
        pending.step.cells.push_back(
            {static_cast<std::uint8_t>(c.row), static_cast<std::uint8_t>(c.column), code, code});
    }
    // The clicked cell is reported whether or not it changed, a side wall only when its code did.
    // The column tests below keep a clicked wall from being listed twice.
    const TileCode wallsBefore[] = {grid_.At(cell.row, 0), grid_.At(cell.row, LevelGrid::kLastColumn)};
    PlaceTile(grid_, palette_, cell.row, cell.column);
    changed.cells.push_back(cell);
    if (cell.column != 0 && grid_.At(cell.row, 0) != wallsBefore[0]) changed.cells.push_back({cell.row, 0});
    if (cell.column != LevelGrid::kLastColumn && grid_.At(cell.row, LevelGrid::kLastColumn) != wallsBefore[1])
        changed.cells.push_back({cell.row, LevelGrid::kLastColumn});
}

// The final codes are read from the grid only now, so a cell rewritten several times in a step has
// one before and one after, and a cell that ended as it began drops out.
void LevelEditor::Finish(Pending& pending) {
    Step& step = pending.step;
    std::erase_if(step.cells, [this](CellChange& c) {
        c.after = static_cast<std::uint8_t>(grid_.At(c.row, c.column));
        return c.after == c.before;
    });
    step.after = Capture(palette_);
    // Returning before lift_ is taken means that a placement without effect neither breaks a
    // pending move nor drops the steps that can be redone.
    if (step.cells.empty() && step.after == step.before) return;
    // Taken and cleared in one go: only the first step recorded after a lift can join it.
    const std::optional<Lift> lift = std::exchange(lift_, std::nullopt);
    // The lift must still be the newest step with nothing to redo: a lift at index 4 joins only
    // while done_ and the size are both 5.
    if (lift && lift->step + 1 == done_ && done_ == steps_.size()) {
        // Placed with the lifted slot in the hand, which the placement turned off again.
        const auto bit = static_cast<std::uint16_t>(1u << lift->slot);
        if ((step.before.selected & step.before.enabled & bit) && !(step.after.enabled & bit)) {
            Step& joined = steps_.back();
            // A cell in both steps keeps the lift's before and takes the new after. Lifting from
            // (3, 4) and putting down at (5, 6) gives one step with both cells.
            for (const CellChange& c : step.cells) {
                const auto same = std::find_if(joined.cells.begin(), joined.cells.end(), [&c](const CellChange& j) {
                    return j.row == c.row && j.column == c.column;
                });
                if (same == joined.cells.end())
                    joined.cells.push_back(c);
                else
                    same->after = c.after;
            }
            // A tile put back where it stood has equal codes again, so its cell goes.
            std::erase_if(joined.cells, [](const CellChange& c) { return c.after == c.before; });
            joined.cells.shrink_to_fit();
            joined.after = step.after;
            // If the palette is back as well, the whole move did nothing and its step is removed;
            // done_ must follow the shorter list.
            if (joined.cells.empty() && joined.after == joined.before) {
                steps_.pop_back();
                done_ = steps_.size();
            }
            return;
        }
    }
    // Rectangle and Fill reserve room ahead; the step kept in the history asks to give the spare
    // part back.
    step.cells.shrink_to_fit();
    steps_.resize(done_);  // a new step drops the undone ones
    steps_.push_back(std::move(step));
    done_ = steps_.size();
}

// The palette is captured before `places` runs, since placements, and Pick's own selecting, change
// it; undo needs the state before all of that.
template <class Places>
Changed LevelEditor::OneStep(Places places) {
    Pending pending;
    pending.step.before = Capture(palette_);
    Changed changed;
    places(pending, changed);
    Finish(pending);
    return changed;
}

Changed LevelEditor::PlaceAt(Cell cell) {
    EndStroke();
    if (!TakesTiles(cell)) return {};
    return OneStep([&](Pending& pending, Changed& changed) { Place(cell, pending, changed); });
}

Changed LevelEditor::Pick(Cell cell) {
    EndStroke();
    if (!OnBoard(cell)) return {};
    // A code without a slot picks nothing. An enabled slot is just selected, without a step; a
    // disabled one goes on only for the player or the exit.
    const std::optional<int> slot = SlotOf(grid_.At(cell.row, cell.column));
    if (!slot) return {};
    if (palette_.Enabled(*slot)) {
        palette_.Select(*slot);
        return {};
    }
    if ((*slot != kPlayerSlot && *slot != kExitSlot) || !TakesTiles(cell)) return {};
    const std::size_t done = done_;
    // Lifting is placing a blank over the tile. If that placement turned the tile's slot on again,
    // the slot is selected, ready to be put down.
    Changed lifted = OneStep([&](Pending& pending, Changed& changed) {
        palette_.Select(kBlankSlot);
        Place(cell, pending, changed);
        if (palette_.Enabled(*slot)) palette_.Select(*slot);
    });
    // done_ grows only when Finish appended a step; one that was dropped or joined to another must
    // not be marked as a lift.
    if (done_ > done) lift_ = Lift{*slot, done_ - 1};
    return lifted;
}

// The slot is checked before each placement, so the placement that turns it off still gives true
// and the next call gives false.
bool LevelEditor::PlaceHolding(int slot, Cell cell, Pending& pending, Changed& changed) {
    if (!StillHeld(palette_, slot)) return false;
    Place(cell, pending, changed);
    return true;
}

Changed LevelEditor::Rectangle(Cell corner, Cell opposite) {
    EndStroke();
    if (!OnBoard(corner) || !OnBoard(opposite)) return {};
    // With no slot selected, -1 makes the first PlaceHolding give false, and the empty step is
    // then dropped.
    const int slot = palette_.SelectedSlot().value_or(-1);
    return OneStep([&](Pending& pending, Changed& changed) {
        changed.cells.reserve(std::size_t{LevelGrid::kRows} * LevelGrid::kColumns);
        pending.step.cells.reserve(std::size_t{LevelGrid::kRows} * LevelGrid::kColumns);
        EachOfRectangle(corner, opposite, [&](Cell cell) { return PlaceHolding(slot, cell, pending, changed); });
    });
}

// The direction matters for a slot that its own placement turns off: the walk starts at `from` and
// stops after that cell.
Changed LevelEditor::Line(Cell from, Cell to) {
    EndStroke();
    if (!OnBoard(from) || !OnBoard(to)) return {};
    const int slot = palette_.SelectedSlot().value_or(-1);
    return OneStep([&](Pending& pending, Changed& changed) {
        EachOfLine(from, to, [&](Cell cell) { return PlaceHolding(slot, cell, pending, changed); });
    });
}

// The placements alone, on copies of the board and palette: no undo step to build.
template <typename Cells>
std::vector<Cell> LevelEditor::ChangesOf(Cells cells) const {
    // The copied palette changes with the copied board, so the walk stops at the same cell as the
    // real edit. Comparing whole boards afterwards also finds changed side walls and leaves out
    // cells that ended as they were.
    LevelGrid grid = grid_;
    kivo::Palette palette = palette_;
    const int slot = palette_.SelectedSlot().value_or(-1);
    cells([&](Cell cell) {
        if (!StillHeld(palette, slot)) return false;
        PlaceTile(grid, palette, cell.row, cell.column);
        return true;
    });
    std::vector<Cell> changed;
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column)
            if (grid.At(row, column) != grid_.At(row, column)) changed.push_back({row, column});
    return changed;
}

// Shares its checks and EachOfRectangle with Rectangle, so the outline and the edit visit the same
// cells; LineChanges does so with Line.
std::vector<Cell> LevelEditor::RectangleChanges(Cell corner, Cell opposite) const {
    if (!OnBoard(corner) || !OnBoard(opposite)) return {};
    return ChangesOf([&](auto place) { EachOfRectangle(corner, opposite, place); });
}

std::vector<Cell> LevelEditor::LineChanges(Cell from, Cell to) const {
    if (!OnBoard(from) || !OnBoard(to)) return {};
    return ChangesOf([&](auto place) { EachOfLine(from, to, place); });
}

Changed LevelEditor::Fill(Cell cell) {
    EndStroke();
    // The bottom row is border too: it holds only wall or the exit, so a region run through it
    // would join areas that the user sees apart.
    const auto inside = [](Cell c) {
        return c.row > LevelGrid::kFirstRow && c.row < LevelGrid::kLastRow && c.column > 0 &&
               c.column < LevelGrid::kLastColumn;
    };
    const std::optional<int> slot = palette_.SelectedSlot();
    if (!inside(cell) || !slot) return {};
    if (*slot == kPlayerSlot || *slot == kExitSlot) return PlaceAt(cell);
    const TileCode code = grid_.At(cell.row, cell.column);
    // The region already holds this code, so there is nothing to fill and no step.
    if (code == palette_.Code(*slot)) return {};
    // The region first, then its cells in reading order: placing changes the codes it is made of.
    std::bitset<std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> region;
    std::vector<Cell> next{cell};
    // Cells are marked when pushed, not when popped, so each enters `next` at most once. The order
    // they are found in does not matter, as the placing below has its own.
    region[IndexOf(cell)] = true;
    while (!next.empty()) {
        const Cell c = next.back();
        next.pop_back();
        // A neighbour may lie on the border, so inside() is asked before its code is compared.
        for (const Cell n : {Cell{c.row - 1, c.column}, Cell{c.row + 1, c.column}, Cell{c.row, c.column - 1},
                             Cell{c.row, c.column + 1}})
            if (inside(n) && !region[IndexOf(n)] && grid_.At(n.row, n.column) == code) {
                region[IndexOf(n)] = true;
                next.push_back(n);
            }
    }
    return OneStep([&](Pending& pending, Changed& changed) {
        changed.cells.reserve(region.count());
        pending.step.cells.reserve(region.count());
        bool holding = true;
        for (int row = LevelGrid::kFirstRow + 1; holding && row < LevelGrid::kLastRow; ++row)
            for (int column = 1; holding && column < LevelGrid::kLastColumn; ++column)
                if (region[IndexOf({row, column})]) holding = PlaceHolding(*slot, {row, column}, pending, changed);
    });
}

// The step holds every cell whose code differs from the board before, whatever order the
// stamp's placements came in.
Changed LevelEditor::StampAt(const kivo::Stamp& stamp, Cell at) {
    EndStroke();
    if (!OnBoard(at)) return {};
    lift_.reset();  // a stamp is a step of its own, not the end of a move
    // PlaceStamp writes to the grid without a Pending, so the changes are found by comparing with
    // this copy.
    const LevelGrid before = grid_;
    Pending pending;
    pending.step.before = Capture(palette_);
    PlaceStamp(grid_, palette_, stamp, at);
    Changed changed;
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row)
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column) {
            const Cell cell{row, column};
            // A stamp of 2 rows and 3 columns at (3, 4) covers rows 3 to 4, columns 4 to 6.
            // Whatever hangs over the edge is never met by the loops.
            const bool under = row >= at.row && row < at.row + stamp.Rows() && column >= at.column &&
                               column < at.column + stamp.Columns();
            const TileCode code = before.At(row, column);
            // The 0 only fills the place of the after code, which Finish reads from the grid.
            if (code != grid_.At(row, column))
                pending.step.cells.push_back({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                                              static_cast<std::uint8_t>(code), 0});
            if (under || code != grid_.At(row, column)) changed.cells.push_back(cell);
        }
    Finish(pending);
    return changed;
}

Changed LevelEditor::Empty(Cell corner, Cell opposite) {
    if (!OnBoard(corner) || !OnBoard(opposite)) return {};
    const Cell first = TopLeft(corner, opposite), last = BottomRight(corner, opposite);
    // Both corners count: rows 3 and 5 give 5 - 3 + 1 = 3 rows, and the same cell twice gives a
    // stamp of one cell.
    const int rows = last.row - first.row + 1, columns = last.column - first.column + 1;
    return StampAt({rows, columns, std::vector<TileCode>(static_cast<std::size_t>(rows * columns), kBlank)}, first);
}

void LevelEditor::BeginStroke() {
    EndStroke();
    stroke_ = Stroke{};
    // The slot is fixed for the whole stroke; a later change of selection stops the painting
    // instead of changing the tile.
    stroke_->slot = palette_.SelectedSlot().value_or(-1);
    stroke_->pending.step.before = Capture(palette_);
}

Changed LevelEditor::StrokeTo(std::optional<BoardPoint> point) {
    // Once another edit has ended the stroke, further pointer moves paint nothing.
    if (!stroke_) return {};
    Stroke& stroke = *stroke_;
    if (!point || !OnBoard(CellOf(*point))) {
        stroke.last.reset();  // back on the board, the stroke goes on from where it re-enters
        return {};
    }
    // Without a last position only the pointer's own cell is taken. Otherwise the segment starts
    // in the cell of the last position, which the placed bit skips.
    const std::vector<Cell> cells =
        stroke.last ? CellsOnSegment(*stroke.last, *point) : std::vector<Cell>{CellOf(*point)};
    stroke.last = point;
    Changed changed;
    for (const Cell& c : cells) {
        // Crossing row 1 does not end the stroke. `placed` is separate from the step's touched
        // bits: a side wall written along with another cell can still be placed when the pointer
        // reaches it.
        if (!TakesTiles(c) || stroke.placed[IndexOf(c)]) continue;
        stroke.placed[IndexOf(c)] = true;
        if (!PlaceHolding(stroke.slot, c, stroke.pending, changed)) break;
    }
    return changed;
}

// Finish works on the Pending inside stroke_, so the reset has to come after it.
void LevelEditor::EndStroke() {
    if (!stroke_) return;
    Finish(stroke_->pending);
    stroke_.reset();
}

void LevelEditor::ApplyStep(const Step& step, bool forward, Changed& changed) {
    for (const CellChange& c : step.cells) {
        grid_.Set(c.row, c.column, forward ? c.after : c.before);
        changed.cells.push_back({c.row, c.column});
    }
    PaletteState state = forward ? step.after : step.before;
    // If the step did not move the selection, the tile now in the hand stays.
    if (step.before.selected == step.after.selected) state.selected = Capture(palette_).selected;
    // That tile's slot may be one this step turns off: with the player slot selected since,
    // undoing the player's removal disables it, and the blank is selected instead.
    if (!(state.selected & state.enabled)) state.selected = static_cast<std::uint16_t>(1u << kBlankSlot);
    Restore(palette_, state);
}

// A running stroke is recorded first and so is what gets undone. With 3 steps done, steps_[2] is
// reverted and done_ becomes 2; the step stays in the list for Redo.
Changed LevelEditor::Undo() {
    EndStroke();
    lift_.reset();  // a lift undone, or redone later, is no longer the one just made
    Changed changed;
    if (!CanUndo()) return changed;
    --done_;
    ApplyStep(steps_[done_], false, changed);
    return changed;
}

// Ending a stroke can record a step, which drops the undone ones, so CanRedo is asked only
// afterwards.
Changed LevelEditor::Redo() {
    EndStroke();
    Changed changed;
    if (!CanRedo()) return changed;
    ApplyStep(steps_[done_], true, changed);
    ++done_;
    return changed;
}

// A running stroke is dropped without being recorded; Reset and Load replace the board it painted
// on right after.
void LevelEditor::ClearHistory() {
    stroke_.reset();
    lift_.reset();
    steps_ = {};
    done_ = 0;
}

Changed LevelEditor::Reset() {
    ClearHistory();
    grid_ = LevelGrid{};
    palette_ = kivo::Palette{};
    saved_ = grid_;
    return EveryCell();
}

Changed LevelEditor::Load(const LevelGrid& grid) {
    ClearHistory();
    grid_ = grid;
    for (int slot = 0; slot < kSlotCount; ++slot) palette_.SetEnabled(slot, SlotInfo(slot).enabledAtStart);
    // These two override the start values set by the loop above, and must come before the check
    // whether the selected slot is still enabled.
    palette_.SetEnabled(kPlayerSlot, !HasPlayer(grid_));
    palette_.SetEnabled(kExitSlot, !HasExit(grid_));
    const std::optional<int> selected = palette_.SelectedSlot();
    if (!selected || !palette_.Enabled(*selected)) palette_.Select(kBlankSlot);
    saved_ = grid_;
    return EveryCell();
}

Changed LevelEditor::Recover(const LevelGrid& grid) {
    Changed changed = Load(grid);
    // Load has just set saved_ to this board, so it is cleared after that call.
    saved_.reset();
    return changed;
}

// Counts capacity, not size, and includes undone steps still kept for Redo; a stroke in progress
// is not counted.
std::size_t LevelEditor::HistoryBytes() const {
    std::size_t bytes = steps_.capacity() * sizeof(Step);
    for (const Step& step : steps_) bytes += step.cells.capacity() * sizeof(CellChange);
    return bytes;
}

}  // namespace kivo
