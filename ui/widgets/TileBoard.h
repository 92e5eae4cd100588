#pragma once
// The board as one widget that paints its 12 x 18 cells itself, each a picture button of 25 pixels
// on a pitch of 24, so neighbours overlap by a pixel and the right and lower one covers it. It is
// one Tab stop: the arrow keys move the focused cell, Space presses it. A press of the left button
// is reported with the pointer's position, and so is each move while it is held (none off the
// board), then the release. Shift+press and drag marks a rectangle of cells, Ctrl+press and drag
// a straight line of them (CellsOnLine), each reported on a release over the board; while the
// button is held the outline marks the cells of it that the release will change. Esc or a press
// of the right button while dragging drops it. A Ctrl+press
// released on its cell without the pointer ever leaving it is a Ctrl+click, reported as a fill.
// The right button reports the cell it is pressed on, except while the left one is held.
// Ctrl+Shift+press and drag, or Ctrl+Shift+arrows from the focused cell, select a region, outlined
// in dashes until Esc or a press on the board drops it; a stamp's pictures can be shown over the
// cells inside such an outline, where they would go. Both are told to a screen reader.
// Every gesture has its keys on the focused cell (ActionOf): arrows with Space held paint a stroke
// through the cells' middles; Shift+arrows and Ctrl+arrows outline a rectangle or a line from where
// Shift or Ctrl went down, placed by Space with it still held or by Enter, dropped by Esc; F fills;
// the menu key or Shift+F10 is the right button. Screen readers see the board as a table of cells
// ("Row 5, column 4: dirt", rows and columns both counted from 1); resting the pointer on a cell
// shows that in a tip beside it, with the board's gestures.

#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/Cell.h"
#include "model/CellLine.h"
#include "model/LevelGrid.h"
#include "model/Stamp.h"
#include "ui/widgets/AccessibleGrid.h"
#include "ui/widgets/DashedOutline.h"
#include "ui/widgets/ItemTip.h"
#include "ui/widgets/PictureFace.h"

namespace kivo {

struct BoardHandlers {
    std::function<void(BoardPoint)> press;                // the left button pressed on a cell, here
    std::function<void(std::optional<BoardPoint>)> move;  // held and moved: the pointer, none off the board
    std::function<void()> release;                        // the left button released after a press
    std::function<void(Cell)> activate;                   // Space on the focused cell
    std::function<void(Cell)> pick;                       // the right button pressed on a cell
    std::function<void(Cell, Cell)> rectangle;            // a Shift+drag released over the board
    std::function<void(Cell, Cell)> line;                 // a Ctrl+drag released over the board: from, to
    std::function<void(Cell)> fill;                       // a Ctrl+click
    // The cells a rectangle (line false) or a line between the two cells would change now; the
    // outline marks those. Without it, every cell of the shape.
    std::function<std::vector<Cell>(bool line, Cell, Cell)> marks;
    // The pointer onto a cell with no button held, or the keys moving the focus: where a stamp goes.
    std::function<void(Cell)> aim;
};

class TileBoard final : public QWidget, public AccessibleGrid {
public:
    // Every cell shows `picture`, which screen readers call by `pictureName`.
    TileBoard(QWidget* parent, const QPixmap& picture, std::string_view pictureName);

    void SetHandlers(BoardHandlers handlers) { handlers_ = std::move(handlers); }

    // The picture is drawn as it is and goes into none of Qt's shared caches; the cell is repainted.
    void SetPicture(Cell cell, const QPixmap& picture, std::string_view pictureName);
    struct CellPicture {
        Cell cell;
        const QPixmap* picture;  // kept by the caller for the call
        std::string_view name;
    };
    // Each cell shows its picture, as SetPicture; the cells are repainted together, in one update.
    void SetPictures(const std::vector<CellPicture>& pictures);
    const QPixmap& Picture(Cell cell) const { return At(cell).picture; }
    QString CellText(Cell cell) const;  // "Row 5, column 4: dirt" for the model's row 5, column 3

    // The cell that shows the focus while the board has it, and that Tab comes back to.
    Cell Current() const { return current_; }
    void SetCurrent(Cell cell);

    // The cells as the board shows them at 96 DPI, none focused or held: each the 24 pixels square
    // that its neighbours leave of its button, 432 by 288 pixels in all (Picture.EveryCellIsWhatTheBoardShowsThere,
    // Picture.TheFocusedCellIsPicturedAsAnyOther).
    QImage Snapshot() const;

    QRect CellRect(Cell cell) const;  // the whole button, in the board's pixels
    std::optional<Cell> CellAt(QPoint point) const;
    // The position of a point of the board's pixels, in the model's units; none off the board.
    std::optional<BoardPoint> PointAt(QPointF point) const;
    // The two corners of the rectangle being dragged, while it is over the board.
    std::optional<std::pair<Cell, Cell>> Outline() const;
    // The cells of the line being dragged, while it is over the board; none otherwise.
    std::vector<Cell> LineOutline() const;
    // The cells the outline marks, in reading order: those of the rectangle or line being dragged
    // that its release would change; none while nothing is outlined.
    const std::vector<Cell>& Marked() const;
    // A press of the left button is held: a stroke, a rectangle or a line is in progress.
    bool Held() const { return pressed_.has_value(); }

    // The selected region's top left and bottom right cells, while there is one.
    std::optional<std::pair<Cell, Cell>> Region() const;
    void DropRegion();
    // "selected rows 3–5, columns 2–7", counted as the cells' texts count them.
    static QString RegionWords(Cell corner, Cell opposite);
    // Pictures row by row, `columns` to a row, drawn with their top left on `at` over the cells,
    // inside a dashed outline; what falls beyond the board is left out. Until HideStamp.
    void ShowStamp(Cell at, int columns, std::vector<QPixmap> pictures);
    void HideStamp();
    bool StampShown() const { return stamp_.has_value(); }

    QString TipText(Cell cell) const;  // the cell's text, then the gestures
    static QString Gestures();         // what the mouse and the keys do on a cell, a line each
    // Tells a screen reader of a change the program made, such as the tile in the hand or a region
    // selected: on the focused cell, whose description starts with it until the focus moves.
    void Announce(const QString& notice);
    QString ShownTip() const { return tip_->Text(); }
    QRect ShownTipGeometry() const { return tip_->Geometry(); }

    // AccessibleGrid: the cells row by row, top to bottom.
    int ItemCount() const override { return LevelGrid::kRows * LevelGrid::kColumns; }
    QString ItemText(int index) const override { return CellText(CellOf(index)); }
    QRect ItemRect(int index) const override { return CellRect(CellOf(index)); }
    QAccessible::State ItemState(int index) const override;
    std::optional<int> ItemAt(QPoint point) const override;
    std::optional<int> FocusItem() const override { return IndexOf(current_); }
    void PressItem(int index) override;
    QString ItemDescription(int index) const override;
    int TableColumns() const override { return LevelGrid::kColumns; }

    static int IndexOf(Cell cell) { return (cell.row - LevelGrid::kFirstRow) * LevelGrid::kColumns + cell.column; }
    static Cell CellOf(int index) {
        return {LevelGrid::kFirstRow + index / LevelGrid::kColumns, index % LevelGrid::kColumns};
    }

protected:
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Shown {
        QPixmap picture;
        std::string_view name;
    };
    // What a key does on the board; ActionOf is the one table of the board's keys.
    enum class KeyAction { None, Move, RectangleMove, LineMove, RegionMove, Press, Place, Fill, Pick, Cancel };
    static KeyAction ActionOf(const QKeyEvent& event);
    void StrokeStep(Cell next);            // Space held: the focus moves to `next`, which takes the tile
    void KeyDragTo(bool line, Cell next);  // Shift or Ctrl held: the outline's end moves to `next`
    void PlaceKeyDrag();                   // the outlined rectangle or line, then no outline
    void EndKeyDrag();                     // the keyboard's outline goes, placing nothing

    const Shown& At(Cell cell) const { return cells_[static_cast<std::size_t>(IndexOf(cell))]; }
    // The part of a cell that its neighbours leave showing; these tile the board.
    QRect VisibleRect(Cell cell) const;
    void Repaint(Cell cell) { update(VisibleRect(cell)); }
    // Shows the picture without repainting; true when the cell's name changed.
    bool Put(Cell cell, const QPixmap& picture, std::string_view pictureName);
    void SetDown(std::optional<Cell> cell);
    void EndPress();  // the stroke of the held press ends
    void RepaintCells(const std::vector<Cell>& cells);
    void SetOutlineEnd(std::optional<Cell> cell);
    void DropDrag();  // no outline any more, and nothing to place
    // The region from `anchor` to `end`, repainted, and told when `tell`; the keys extend it from `end`.
    void SelectRegion(Cell anchor, Cell end, bool tell = true);
    void ExtendRegion(Cell next);  // Ctrl+Shift+arrow: from the region's anchor, or a new one here
    QRect RegionRect() const;      // around the selected cells; empty with no region
    QRect StampRect() const;       // around the stamp's cells on the board; empty with none
    // Copies of the kept faces when `copies`, as the cells are painted.
    void PaintStamp(QPainter& painter, const QPalette& colours, qreal scale, bool copies);
    // A cell showing `picture` in `state`, drawn once and copied to every cell that shows it so.
    const QPixmap& Face(const QPixmap& picture, const QPalette& colours, qreal scale, FaceState state);

    std::array<Shown, std::size_t{LevelGrid::kRows} * LevelGrid::kColumns> cells_;
    // By the picture's cache key, the colour group (the window active or not) and the state
    // (held down, focused).
    std::map<std::tuple<qint64, int, int>, QPixmap> faces_;
    BoardHandlers handlers_;
    Cell current_{LevelGrid::kFirstRow + 1, 1};  // the top left cell that takes clicks
    std::optional<Cell> pressed_;                // by the mouse, until the release
    std::optional<Cell> spaceDown_;              // by Space, until its release
    bool keyStroke_ = false;                     // an arrow moved while Space was held: a stroke
    std::optional<Cell> down_;                   // drawn sunken
    // A Shift+drag or a Ctrl+drag: the pressed cell, and the cell under the pointer while it is
    // over the board; once dropped it lasts until the release, which then places nothing. A Ctrl
    // drag whose pointer never left the pressed cell is still a click.
    struct Drag {
        bool line;
        Cell from;
        std::optional<Cell> to;
        std::vector<Cell> marked;  // while `to` is there
        bool dropped = false;
        bool left = false;
        bool region = false;  // a Ctrl+Shift+drag: selects, places nothing
    };
    std::optional<Drag> drag_;
    void PlaceDrag(const Drag& drag);  // what the drag outlines, through its handler
    struct Selection {
        Cell anchor, end;  // the cell it started on and the one it was extended to
    };
    std::optional<Selection> region_;
    struct StampPictures {
        Cell at;
        int columns;
        std::vector<QPixmap> pictures;
    };
    std::optional<StampPictures> stamp_;
    KeptDashedOutline stampOutline_, regionOutline_;
    std::optional<Cell> aimed_;  // the cell the pointer was last reported on
    ItemTip* tip_;
    QString notice_;  // told on the focused cell until the focus moves
};

// The board's cells as TileBoard::Snapshot gives them, in `colours`, each cell showing the picture
// `pictureAt` gives it: the picture Save Picture keeps, drawn with or without a board.
QImage BoardSnapshot(const QPalette& colours, const std::function<QPixmap(Cell)>& pictureAt);

// A tile's name as a person reads it, from the catalogue ("Enemy1left" is "enemy 1 left").
QString TileWords(std::string_view pictureName);

}  // namespace kivo
