#include "ui/widgets/TileBoard.h"

#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/TileCode.h"
#include "ui/widgets/DashedOutline.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/PictureFace.h"

namespace kivo {

namespace {
constexpr int kPitch = Px(360), kSize = Px(375);
constexpr int kLastRow = LevelGrid::kLastRow, kLastColumn = LevelGrid::kLastColumn;

// The cell an arrow key moves to from `cell`, kept on the board.
Cell StepFrom(Cell cell, int key) {
    switch (key) {
        case Qt::Key_Up: cell.row = std::max(cell.row - 1, LevelGrid::kFirstRow); break;
        case Qt::Key_Down: cell.row = std::min(cell.row + 1, kLastRow); break;
        case Qt::Key_Left: cell.column = std::max(cell.column - 1, 0); break;
        default: cell.column = std::min(cell.column + 1, kLastColumn); break;
    }
    return cell;
}

constexpr Qt::KeyboardModifiers kRegionKeys = Qt::ControlModifier | Qt::ShiftModifier;
bool HoldsRegionKeys(Qt::KeyboardModifiers modifiers) {
    return (modifiers & (kRegionKeys | Qt::AltModifier | Qt::MetaModifier)) == kRegionKeys;
}
}  // namespace

QString TileWords(std::string_view pictureName) {
    const std::string_view name = TileName(pictureName);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

TileBoard::TileBoard(QWidget* parent, const QPixmap& picture, std::string_view pictureName)
    : QWidget(parent), tip_(new ItemTip(this)) {
    InstallAccessibleGrids();
    cells_.fill({picture, pictureName});
    resize(kPitch * kLastColumn + kSize, kPitch * (kLastRow - LevelGrid::kFirstRow) + kSize);
    setAttribute(Qt::WA_OpaquePaintEvent);  // the cells cover every pixel
    setFocusPolicy(Qt::TabFocus);           // a click gives the focus only on a cell
    setMouseTracking(true);                 // to take the tip away once the pointer leaves its cell
}

bool TileBoard::Put(Cell cell, const QPixmap& picture, std::string_view pictureName) {
    Shown& shown = cells_[static_cast<std::size_t>(IndexOf(cell))];
    shown.picture = picture;
    const bool renamed = shown.name != pictureName;
    shown.name = pictureName;
    return renamed;
}

void TileBoard::SetPicture(Cell cell, const QPixmap& picture, std::string_view pictureName) {
    const bool renamed = Put(cell, picture, pictureName);
    Repaint(cell);
    if (renamed) NotifyItem(this, IndexOf(cell), QAccessible::NameChanged);
}

void TileBoard::SetPictures(const std::vector<CellPicture>& pictures) {
    std::vector<Cell> cells;
    cells.reserve(pictures.size());
    for (const CellPicture& shown : pictures) {
        cells.push_back(shown.cell);
        if (Put(shown.cell, *shown.picture, shown.name))
            NotifyItem(this, IndexOf(shown.cell), QAccessible::NameChanged);
    }
    RepaintCells(cells);
}

// Qt paints a region of one rectangle fastest, so cells that fill the rectangle round them (a
// click, a rectangle, a fill, Open) are repainted as that rectangle; others (a line) each on its
// own square, so that the cells between them are not painted again.
void TileBoard::RepaintCells(const std::vector<Cell>& cells) {
    if (cells.empty()) return;
    Cell first = cells.front(), last = cells.front();
    for (const Cell& cell : cells) {
        first = {std::min(first.row, cell.row), std::min(first.column, cell.column)};
        last = {std::max(last.row, cell.row), std::max(last.column, cell.column)};
    }
    const std::size_t around =
        static_cast<std::size_t>(last.row - first.row + 1) * static_cast<std::size_t>(last.column - first.column + 1);
    if (cells.size() >= around) {
        update(VisibleRect(first).united(VisibleRect(last)));
        return;
    }
    QRegion area;
    for (const Cell& cell : cells) area += VisibleRect(cell);
    update(area);
}

// Rows and columns both counted from 1, as a person counts them and as a screen reader says a
// table's: the top row is row 1 and the left column column 1.
QString TileBoard::CellText(Cell cell) const {
    return QStringLiteral("Row %1, column %2: %3")
        .arg(cell.row - LevelGrid::kFirstRow + 1)
        .arg(cell.column + 1)
        .arg(TileWords(At(cell).name));
}

QString TileBoard::Gestures() {
    return QStringLiteral(
        "Drag to paint, Shift+drag for a rectangle, Ctrl+drag for a line, Ctrl+click to fill.\n"
        "Right-click to pick a tile, or to cancel a rectangle or line; Esc cancels too.\n"
        "Ctrl+Shift+drag selects a region: Ctrl+C copies it, Ctrl+X cuts it, Delete empties it;\n"
        "Ctrl+V pastes it as a stamp, which a click places; X and Y flip it, Z turns it.\n"
        "Keys: hold Space and press arrows to paint; F fills; Shift+F10 or the menu key picks.\n"
        "Shift+arrows for a rectangle, Ctrl+arrows for a line, then Space or Enter; Esc cancels.");
}

QString TileBoard::TipText(Cell cell) const { return CellText(cell) + QLatin1Char('\n') + Gestures(); }

QString TileBoard::ItemDescription(int index) const {
    if (notice_.isEmpty() || index != IndexOf(current_)) return Gestures();
    return notice_ + QLatin1Char('\n') + Gestures();
}

void TileBoard::SetCurrent(Cell cell) {
    if (cell == current_) return;
    notice_.clear();
    Repaint(current_);
    current_ = cell;
    Repaint(current_);
    if (hasFocus()) NotifyItem(this, IndexOf(current_), QAccessible::Focus);
    if (handlers_.aim) handlers_.aim(current_);
}

std::optional<std::pair<Cell, Cell>> TileBoard::Region() const {
    if (!region_) return std::nullopt;
    return std::pair(TopLeft(region_->anchor, region_->end), BottomRight(region_->anchor, region_->end));
}

QString TileBoard::RegionWords(Cell corner, Cell opposite) {
    const Cell first = TopLeft(corner, opposite), last = BottomRight(corner, opposite);
    return QStringLiteral("selected rows %1\u2013%2, columns %3\u2013%4")
        .arg(first.row - LevelGrid::kFirstRow + 1)
        .arg(last.row - LevelGrid::kFirstRow + 1)
        .arg(first.column + 1)
        .arg(last.column + 1);
}

QRect TileBoard::RegionRect() const {
    if (!region_) return {};
    return CellRect(region_->anchor).united(CellRect(region_->end));
}

void TileBoard::SelectRegion(Cell anchor, Cell end, bool tell) {
    update(RegionRect());
    region_ = Selection{anchor, end};
    update(RegionRect());
    if (tell) Announce(RegionWords(anchor, end));
}

void TileBoard::DropRegion() {
    update(RegionRect());
    region_.reset();
}

void TileBoard::ExtendRegion(Cell next) {
    const Cell anchor = region_ && region_->end == current_ ? region_->anchor : current_;
    SetCurrent(next);
    SelectRegion(anchor, next);
}

QRect TileBoard::StampRect() const {
    if (!stamp_) return {};
    const int rows = static_cast<int>(stamp_->pictures.size()) / stamp_->columns;
    const Cell last{std::min(stamp_->at.row + rows - 1, kLastRow),
                    std::min(stamp_->at.column + stamp_->columns - 1, kLastColumn)};
    return CellRect(stamp_->at).united(CellRect(last));
}

void TileBoard::ShowStamp(Cell at, int columns, std::vector<QPixmap> pictures) {
    update(StampRect());
    stamp_ = StampPictures{at, columns, std::move(pictures)};
    update(StampRect());
}

void TileBoard::HideStamp() {
    update(StampRect());
    stamp_.reset();
}

// While the board has the focus the notice goes first in the focused cell's description, where a
// reader is; otherwise the description of the board itself carries it. A reader is told it
// changed, also when it is the same words again.
void TileBoard::Announce(const QString& notice) {
    if (hasFocus()) {
        notice_ = notice;
        NotifyItem(this, IndexOf(current_), QAccessible::DescriptionChanged);
        return;
    }
    if (accessibleDescription() != notice) {
        setAccessibleDescription(notice);  // which tells it
        return;
    }
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

// The stamp's pictures on raised faces, as its cells would show them, over the cells under it.
void TileBoard::PaintStamp(QPainter& painter, const QPalette& colours, qreal scale, bool copies) {
    if (!stamp_) return;
    for (std::size_t index = 0; index < stamp_->pictures.size(); ++index) {
        const int row = static_cast<int>(index) / stamp_->columns, column = static_cast<int>(index) % stamp_->columns;
        const Cell cell{stamp_->at.row + row, stamp_->at.column + column};
        if (cell.row > kLastRow || cell.column > kLastColumn) continue;
        if (copies)
            painter.drawPixmap(CellRect(cell).topLeft(), Face(stamp_->pictures[index], colours, scale, {}));
        else
            PaintPictureFace(painter, colours, CellRect(cell), stamp_->pictures[index], {});
    }
    stampOutline_.Paint(painter, StampRect());
}

QImage TileBoard::Snapshot() const {
    return BoardSnapshot(palette(), [this](Cell cell) { return At(cell).picture; });
}

// Painted as the board paints itself at a scale of one, row by row, and cut to the pitch: the last
// column's and row's extra pixel of edge belongs to no cell's square.
QImage BoardSnapshot(const QPalette& colours, const std::function<QPixmap(Cell)>& pictureAt) {
    QImage image(kPitch * kLastColumn + kSize, kPitch * (kLastRow - LevelGrid::kFirstRow) + kSize,
                 QImage::Format_RGB32);
    QPalette active = colours;
    active.setCurrentColorGroup(QPalette::Active);
    {
        QPainter painter(&image);
        for (int row = LevelGrid::kFirstRow; row <= kLastRow; ++row)
            for (int column = 0; column <= kLastColumn; ++column)
                PaintPictureFace(painter, active,
                                 {kPitch * column, kPitch * (row - LevelGrid::kFirstRow), kSize, kSize},
                                 pictureAt({row, column}), {});
    }
    return image.copy(0, 0, kPitch * LevelGrid::kColumns, kPitch * LevelGrid::kRows);
}

QRect TileBoard::CellRect(Cell cell) const {
    return {kPitch * cell.column, kPitch * (cell.row - LevelGrid::kFirstRow), kSize, kSize};
}

QRect TileBoard::VisibleRect(Cell cell) const {
    const QRect whole = CellRect(cell);
    return whole.adjusted(0, 0, cell.column == kLastColumn ? 0 : kPitch - kSize,
                          cell.row == kLastRow ? 0 : kPitch - kSize);
}

std::optional<Cell> TileBoard::CellAt(QPoint point) const {
    if (!rect().contains(point)) return std::nullopt;
    return Cell{std::min(LevelGrid::kFirstRow + point.y() / kPitch, kLastRow),
                std::min(point.x() / kPitch, kLastColumn)};
}

std::optional<BoardPoint> TileBoard::PointAt(QPointF point) const {
    if (!CellAt(point.toPoint())) return std::nullopt;
    // The last pixel of the right and lower edge belongs to the last cell, whose button overlaps it.
    const auto units = [](qreal pixels, int cells) {
        return std::clamp(static_cast<int>(std::floor(pixels * kUnitsPerCell / kPitch)), 0, cells * kUnitsPerCell - 1);
    };
    return BoardPoint{units(point.x(), LevelGrid::kColumns), units(point.y(), LevelGrid::kRows)};
}

std::optional<std::pair<Cell, Cell>> TileBoard::Outline() const {
    if (!drag_ || drag_->line || !drag_->to) return std::nullopt;
    return std::pair(drag_->from, *drag_->to);
}

std::vector<Cell> TileBoard::LineOutline() const {
    if (!drag_ || !drag_->line || !drag_->to) return {};
    return CellsOnLine(drag_->from, *drag_->to);
}

const std::vector<Cell>& TileBoard::Marked() const {
    static const std::vector<Cell> none;
    return drag_ && drag_->to ? drag_->marked : none;
}

void TileBoard::SetOutlineEnd(std::optional<Cell> cell) {
    if (!drag_ || drag_->dropped) return;
    if (cell != drag_->from) drag_->left = true;
    if (drag_->to == cell) return;
    // The outline is drawn on the marked cells' squares only.
    RepaintCells(Marked());
    drag_->to = cell;
    drag_->marked.clear();
    if (drag_->region) {
        // A region marks no cells: it is outlined whole, in dashes.
    } else if (cell && handlers_.marks) {
        drag_->marked = handlers_.marks(drag_->line, drag_->from, *cell);
    } else if (cell && drag_->line) {
        drag_->marked = CellsOnLine(drag_->from, *cell);
    } else if (cell) {
        for (int row = std::min(drag_->from.row, cell->row); row <= std::max(drag_->from.row, cell->row); ++row)
            for (int column = std::min(drag_->from.column, cell->column);
                 column <= std::max(drag_->from.column, cell->column); ++column)
                drag_->marked.push_back({row, column});
    }
    RepaintCells(Marked());
}

void TileBoard::DropDrag() {
    SetOutlineEnd(std::nullopt);
    if (drag_) drag_->dropped = true;
}

QAccessible::State TileBoard::ItemState(int index) const {
    QAccessible::State state;
    state.focusable = true;
    state.focused = hasFocus() && IndexOf(current_) == index;
    state.pressed = down_ && IndexOf(*down_) == index;
    return state;
}

std::optional<int> TileBoard::ItemAt(QPoint point) const {
    const std::optional<Cell> cell = CellAt(point);
    return cell ? std::optional<int>(IndexOf(*cell)) : std::nullopt;
}

void TileBoard::PressItem(int index) {
    if (handlers_.activate) handlers_.activate(CellOf(index));
}

const QPixmap& TileBoard::Face(const QPixmap& picture, const QPalette& colours, qreal scale, FaceState state) {
    const int look = (state.down ? 1 : 0) | (state.focused ? 2 : 0);
    QPixmap& face = faces_[{picture.cacheKey(), colours.currentColorGroup(), look}];
    if (face.isNull() || face.devicePixelRatio() != scale) {
        face = QPixmap(QSize(kSize, kSize) * scale);
        face.setDevicePixelRatio(scale);
        QPainter painter(&face);
        PaintPictureFace(painter, colours, {0, 0, kSize, kSize}, picture, state);
    }
    return face;
}

// In order, row by row: a cell painted later covers the edge it shares with the one before. At
// a whole-numbered scale most cells are copies of a face drawn once for their picture; at any
// other, where a cell's edges fall between device pixels, each is drawn where it stands.
void TileBoard::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QPalette& colours = palette();
    const qreal scale = devicePixelRatioF();
    const bool copies = scale == static_cast<int>(scale);
    if (faces_.size() > std::size_t{8} * kSlotCount) faces_.clear();  // pictures that no cell may show any more
    const bool focused = hasFocus();
    // The face of the last picture copied: a batch's cells mostly show the same one in a row.
    qint64 lastPicture = 0;
    const QPixmap* lastFace = nullptr;
    const auto paintCells = [&](QRect area) {
        // The cells whose squares (VisibleRect) meet the area: the squares tile the board.
        const int firstRow = std::min(LevelGrid::kFirstRow + area.top() / kPitch, kLastRow);
        const int lastRow = std::min(LevelGrid::kFirstRow + area.bottom() / kPitch, kLastRow);
        const int firstColumn = std::min(area.left() / kPitch, kLastColumn);
        const int lastColumn = std::min(area.right() / kPitch, kLastColumn);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const Cell cell{row, column};
                const FaceState state{down_ == cell, false, focused && current_ == cell};
                const QPixmap& picture = At(cell).picture;
                if (copies && (state.down || state.focused)) {
                    painter.drawPixmap(CellRect(cell).topLeft(), Face(picture, colours, scale, state));
                } else if (copies) {
                    if (!lastFace || picture.cacheKey() != lastPicture) {
                        lastFace = &Face(picture, colours, scale, {});
                        lastPicture = picture.cacheKey();
                    }
                    painter.drawPixmap(CellRect(cell).topLeft(), *lastFace);
                } else
                    PaintPictureFace(painter, colours, CellRect(cell), picture, state);
            }
    };
    // Qt's painter copies a picture fast only inside a clip of one rectangle, so a region of
    // several (a line's cells) is painted a rectangle at a time. Each pixel is still its own
    // cell's, painted last of the cells that cover it.
    const QRegion& region = event->region();
    if (copies && region.rectCount() > 1) {
        for (const QRect& part : region) {
            painter.setClipRect(part);
            paintCells(part);
        }
        painter.setClipping(false);
    } else {
        paintCells(event->rect());
    }
    // Round the marked cells of the rectangle being dragged, or each marked cell of the line: a
    // dark line with a light one inside it, seen on any picture.
    const auto outline = [&painter](const QRegion& cells) {
        // The region less its edge pixels, on every side of each of them.
        const auto inner = [](const QRegion& region) {
            QRegion inside = region;
            for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1), QPoint(1, 1),
                                      QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1)})
                inside &= region.translated(step);
            return inside;
        };
        const QRegion light = inner(cells);
        painter.save();
        painter.setClipRegion(cells.subtracted(light));
        painter.fillRect(cells.boundingRect(), Qt::black);
        painter.setClipRegion(light.subtracted(inner(light)));
        painter.fillRect(cells.boundingRect(), Qt::white);
        painter.restore();
    };
    // On the pixels that show the marked cells, none of a neighbour that is not marked.
    QRegion marked;
    for (const Cell& cell : Marked()) {
        if (drag_->line)
            outline(QRegion(VisibleRect(cell)));
        else
            marked += VisibleRect(cell);
    }
    if (!marked.isEmpty()) outline(marked);
    // A region and a stamp in dashes, which show on any picture whatever lies next to them.
    if (!RegionRect().isEmpty()) regionOutline_.Paint(painter, RegionRect());
    PaintStamp(painter, colours, scale, copies);
}

bool TileBoard::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const std::optional<Cell> cell = CellAt(static_cast<QHelpEvent*>(event)->pos());
        if (cell)
            tip_->Show(IndexOf(*cell), CellRect(*cell), TipText(*cell));
        else
            tip_->Hide();
        return true;
    }
    return QWidget::event(event);
}

void TileBoard::leaveEvent(QEvent* event) {
    tip_->Hide();
    QWidget::leaveEvent(event);
}

void TileBoard::hideEvent(QHideEvent* event) {
    tip_->Hide();
    QWidget::hideEvent(event);
}

void TileBoard::changeEvent(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange) faces_.clear();
    QWidget::changeEvent(event);
}

void TileBoard::SetDown(std::optional<Cell> cell) {
    if (cell == down_) return;
    if (down_) Repaint(*down_);
    down_ = cell;
    if (down_) Repaint(*down_);
}

void TileBoard::mousePressEvent(QMouseEvent* event) {
    tip_->Hide();
    const std::optional<Cell> cell = CellAt(event->position().toPoint());
    const bool left = event->button() == Qt::LeftButton, right = event->button() == Qt::RightButton;
    // The right button while the left one holds a rectangle or a line drops it; while it paints,
    // it does nothing, so the stroke goes on.
    if (right && pressed_) {
        if (drag_ && drag_->region) DropRegion();
        if (drag_) DropDrag();
        return;
    }
    // The right button drops a rectangle or a line the keyboard outlines, as it drops the mouse's.
    if (right && drag_) {
        EndKeyDrag();
        return;
    }
    // A right double-click would pick again from the cell its first click just lifted the tile off.
    const bool pick = right && event->type() != QEvent::MouseButtonDblClick;
    if (!cell || !(left || pick)) {
        event->ignore();
        return;
    }
    // A new press means the last one was let go, also where its release went elsewhere (a box
    // that opened in the middle of a stroke takes it): that stroke ends here.
    if (left && pressed_) EndPress();
    if (left) {
        EndKeyDrag();
        if (std::exchange(keyStroke_, false) && handlers_.release) handlers_.release();
    }
    setFocus(Qt::MouseFocusReason);
    SetCurrent(*cell);
    // A press on the board drops the selected region and does nothing else, unless it selects another.
    const bool region = left && HoldsRegionKeys(event->modifiers());
    if (region_ && !region) {
        DropRegion();
        return;
    }
    if (!left) {
        if (handlers_.pick) handlers_.pick(*cell);
        return;
    }
    pressed_ = cell;
    // The modifier held at the press decides; letting it go while dragging changes nothing.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        drag_ = Drag{!(event->modifiers() & Qt::ShiftModifier), *cell, std::nullopt, {}};
        drag_->region = region;
        SetOutlineEnd(cell);
        if (region) SelectRegion(*cell, *cell, false);
        return;
    }
    SetDown(cell);
    if (handlers_.press) handlers_.press(*PointAt(event->position()));
}

// While held, the pressed cell looks down only while the pointer is on it, as a button does.
void TileBoard::mouseMoveEvent(QMouseEvent* event) {
    const std::optional<Cell> cell = CellAt(event->position().toPoint());
    if (tip_->Item() && (!cell || IndexOf(*cell) != tip_->Item())) tip_->Hide();
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        if (cell && cell != aimed_ && handlers_.aim) handlers_.aim(*cell);
        aimed_ = cell;
        event->ignore();
        return;
    }
    if (drag_) {
        SetOutlineEnd(cell);
        if (drag_->region && drag_->to && !drag_->dropped) SelectRegion(drag_->from, *drag_->to, false);
        return;
    }
    SetDown(cell == pressed_ ? pressed_ : std::nullopt);
    if (handlers_.move) handlers_.move(PointAt(event->position()));
}

void TileBoard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    if (!drag_) {
        EndPress();
        return;
    }
    SetOutlineEnd(CellAt(event->position().toPoint()));
    const Drag drag = *drag_;
    EndPress();
    if (drag.region) {
        if (drag.dropped)
            DropRegion();
        else if (region_)
            Announce(RegionWords(region_->anchor, region_->end));
        return;
    }
    if (!drag.dropped) PlaceDrag(drag);
}

// The press is over; a rectangle or a line is reported only by a release over the board, so one
// whose release never came places nothing.
void TileBoard::EndPress() {
    pressed_.reset();
    if (drag_) {
        DropDrag();
        drag_.reset();
        return;
    }
    SetDown(spaceDown_);
    if (handlers_.release) handlers_.release();
}

// The board's keys, in one table; Ctrl+Shift+arrows select a region. Alt is left alone with every
// key: it opens the menus by their access keys, and the window manager takes Alt+drag. Tab and Shift+Tab never arrive
// here (Qt moves the focus with them first); Esc with Ctrl or Shift is the system's. A key this does not name goes on
// to the window.
TileBoard::KeyAction TileBoard::ActionOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool plain = modifiers == Qt::NoModifier, shift = modifiers == Qt::ShiftModifier,
               ctrl = modifiers == Qt::ControlModifier;
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (plain) return KeyAction::Move;
            if (shift) return KeyAction::RectangleMove;
            if (ctrl) return KeyAction::LineMove;
            if (HoldsRegionKeys(event.modifiers())) return KeyAction::RegionMove;
            return KeyAction::None;
        case Qt::Key_Space:
            if (plain) return KeyAction::Press;
            if (shift || ctrl) return KeyAction::Place;
            return KeyAction::None;
        case Qt::Key_Return:
        case Qt::Key_Enter: return plain || shift || ctrl ? KeyAction::Place : KeyAction::None;
        case Qt::Key_Escape: return KeyAction::Cancel;
        case Qt::Key_F: return plain ? KeyAction::Fill : KeyAction::None;
        case Qt::Key_Menu: return plain ? KeyAction::Pick : KeyAction::None;
        case Qt::Key_F10: return shift ? KeyAction::Pick : KeyAction::None;
        default: return KeyAction::None;
    }
}

namespace {
// The middle of a cell: a step of a stroke from one middle to the next crosses those two cells only.
BoardPoint Middle(Cell cell) {
    return {cell.column * kUnitsPerCell + kUnitsPerCell / 2,
            (cell.row - LevelGrid::kFirstRow) * kUnitsPerCell + kUnitsPerCell / 2};
}
}  // namespace

void TileBoard::keyPressEvent(QKeyEvent* event) {
    const KeyAction action = ActionOf(*event);
    // Esc drops a rectangle or a line whatever modifier is held, Ctrl for a line included, where
    // the window manager lets Ctrl+Esc and Shift+Esc through (IceWM and Windows take them).
    if (action == KeyAction::Cancel && drag_) {
        if (drag_->region) DropRegion();
        if (pressed_)
            DropDrag();
        else
            EndKeyDrag();
        return;
    }
    if (action == KeyAction::Cancel && region_) {
        DropRegion();
        return;
    }
    // While the mouse holds a press only the arrows and Space act, as they did before it.
    const bool mouse = pressed_.has_value();
    switch (action) {
        case KeyAction::Move:
            if (spaceDown_) {
                if (!mouse) StrokeStep(StepFrom(current_, event->key()));
                return;
            }
            if (!pressed_) EndKeyDrag();
            SetCurrent(StepFrom(current_, event->key()));
            return;
        case KeyAction::RegionMove:
            if (!mouse && !spaceDown_) ExtendRegion(StepFrom(current_, event->key()));
            return;
        case KeyAction::RectangleMove:
        case KeyAction::LineMove:
            if (!mouse && !spaceDown_) KeyDragTo(action == KeyAction::LineMove, StepFrom(current_, event->key()));
            return;
        case KeyAction::Press:
            // Also while the mouse holds a cell: the click that Space gives ends the stroke first.
            if (!event->isAutoRepeat()) {
                if (!mouse) EndKeyDrag();
                spaceDown_ = current_;
                SetDown(current_);
            }
            return;
        case KeyAction::Place:
            if (mouse || spaceDown_ || event->isAutoRepeat()) return;
            // Space with Shift or Ctrl on a cell that no arrow has left yet is a rectangle of that one
            // cell, or a fill, as a Shift+click or Ctrl+click is.
            if (event->key() == Qt::Key_Space && !drag_)
                drag_ = Drag{event->modifiers() == Qt::ControlModifier, current_, current_, {}};
            if (drag_) {
                PlaceKeyDrag();
                return;
            }
            break;
        case KeyAction::Fill:
            if (mouse || spaceDown_) return;
            EndKeyDrag();
            if (handlers_.fill) handlers_.fill(current_);
            return;
        case KeyAction::Pick:
            // As the right button: it drops a rectangle or a line being outlined, and picks otherwise.
            if (mouse || spaceDown_) return;
            if (drag_) {
                EndKeyDrag();
                return;
            }
            if (handlers_.pick) handlers_.pick(current_);
            return;
        case KeyAction::Cancel:
        case KeyAction::None: break;
    }
    QWidget::keyPressEvent(event);
}

// Space presses the cell when it is let go, as on a button; after arrows it ends their stroke.
void TileBoard::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !spaceDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const Cell cell = *spaceDown_;
    spaceDown_.reset();
    SetDown(pressed_);
    if (keyStroke_) {
        keyStroke_ = false;
        if (handlers_.release) handlers_.release();
        return;
    }
    if (handlers_.activate) handlers_.activate(cell);
}

// A stroke of the keyboard is the mouse's stroke through the cells' middles, one step at a time.
void TileBoard::StrokeStep(Cell next) {
    if (!keyStroke_) {
        keyStroke_ = true;
        if (handlers_.press) handlers_.press(Middle(*spaceDown_));
    }
    SetCurrent(next);
    spaceDown_ = next;
    SetDown(next);
    if (handlers_.move) handlers_.move(Middle(next));
}

// The rectangle or line starts on the cell focused when Shift or Ctrl went down, the one the first
// arrow leaves, and ends on the focused cell; the other kind being outlined goes.
void TileBoard::KeyDragTo(bool line, Cell next) {
    if (drag_ && drag_->line != line) EndKeyDrag();
    if (!drag_) drag_ = Drag{line, current_, std::nullopt, {}};
    SetCurrent(next);
    SetOutlineEnd(next);
}

void TileBoard::PlaceKeyDrag() {
    const Drag drag = *drag_;
    EndKeyDrag();
    PlaceDrag(drag);
}

// A rectangle, a fill (a Ctrl drag that never left its cell: a Ctrl+click) or a line, once it has
// an end.
void TileBoard::PlaceDrag(const Drag& drag) {
    if (!drag.to) return;
    if (!drag.line) {
        if (handlers_.rectangle) handlers_.rectangle(drag.from, *drag.to);
    } else if (!drag.left) {
        if (handlers_.fill) handlers_.fill(drag.from);
    } else if (handlers_.line) {
        handlers_.line(drag.from, *drag.to);
    }
}

// Only a shape of the keyboard: the mouse's lasts until its release.
void TileBoard::EndKeyDrag() {
    if (!drag_ || pressed_) return;
    DropDrag();
    drag_.reset();
}

void TileBoard::focusInEvent(QFocusEvent* event) {
    // Only the focused cell changes; the base class would repaint the whole board.
    (void)event;
    Repaint(current_);
    NotifyFocusIn(this);
}

void TileBoard::focusOutEvent(QFocusEvent* event) {
    Repaint(current_);
    notice_.clear();
    EndKeyDrag();
    if (spaceDown_) {
        spaceDown_.reset();
        SetDown(pressed_);
    }
    if (std::exchange(keyStroke_, false) && handlers_.release) handlers_.release();
    (void)event;
}

}  // namespace kivo
