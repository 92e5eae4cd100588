/*
 * Draws picture buttons in two columns, of which at most one is selected, and lets the mouse or
 * the keyboard choose among the enabled ones. A left press or Space only marks a slot as held;
 * letting go ends in Choose, which stores the selection and calls the handler, while Show takes
 * over the state of a Palette without calling it. Slots go by their own number inside the widget
 * and by a reading index, row by row, towards screen readers. The mouse's and Space's holds are
 * kept apart, and the sunken look is set from whichever of them still applies.
 */
#include "ui/widgets/TilePalette.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

#include "model/Palette.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/PictureFace.h"
#include "ui/widgets/TileBoard.h"

namespace kivo {

namespace {
constexpr int kSize = Px(375);
constexpr QPoint kOrigin(Px(120), Px(240));  // the top left slot's place in the frame
constexpr int kRows = 8, kColumns = 2;

// The slot's row and column in the palette's two columns of eight.
QPoint PlaceOf(int slot) {
    const TileInfo& tile = SlotInfo(slot);
    // The point holds the column in x and the row in y. A tile with left 120 and top 1200 gives
    // column 0 and row (1200 - 240) / 480 = 2.
    return {tile.left == 120 ? 0 : 1, (tile.top - 240) / 480};
}

std::optional<int> SlotOfPlace(int row, int column) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (PlaceOf(slot) == QPoint(column, row)) return slot;
    return std::nullopt;
}
}  // namespace

TilePalette::TilePalette(QWidget* parent, const Palette& start) : QWidget(parent), tip_(new ItemTip(this)) {
    InstallAccessibleGrids();
    for (int slot = 0; slot < kSlotCount; ++slot) At(slot).enabled = start.Enabled(slot);
    selection_ = start.SelectedSlot().value_or(-1);
    // With nothing selected the focus still needs a slot to start from, so it falls back to the
    // blank one.
    current_ = selection_ >= 0 ? selection_ : kBlankSlot;
    const QRect last = SlotRect(10);  // the bottom right slot
    // QRect::right() and bottom() name the last pixel inside, hence the 1 added to get a width and
    // a height.
    resize(last.right() + 1, last.bottom() + 1);
    setFocusPolicy(Qt::TabFocus);  // a click gives the focus only on an enabled slot
    setMouseTracking(true);        // to take the tip away once the pointer leaves its slot
}

void TilePalette::SetPicture(int slot, const QPixmap& picture) {
    At(slot).picture = picture;
    // The grey copy was made from the old picture; once cleared, it is made again at the next
    // paint that finds the slot disabled.
    At(slot).greyed = QPixmap();
    Repaint(slot);
}

// Only slots whose enabled or selected state differs are repainted and announced: when the
// selection goes from 3 to 5 and nothing else changes, just those two. The focus is not moved, so
// it can rest on a slot that has become disabled; Space and Choose check for that themselves.
void TilePalette::Show(const Palette& palette) {
    const int before = selection_;
    selection_ = palette.SelectedSlot().value_or(-1);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const bool enabled = palette.Enabled(slot);
        const bool selected = slot == selection_, wasSelected = slot == before;
        if (enabled == At(slot).enabled && selected == wasSelected) continue;
        At(slot).enabled = enabled;
        StateChanged(slot);
    }
}

void TilePalette::StateChanged(int slot) {
    Repaint(slot);
    NotifyItem(this, ReadingIndex(slot), QAccessible::StateChanged);
    NotifyItem(this, ReadingIndex(slot), QAccessible::NameChanged);  // the name says "selected" or "unavailable"
}

QString TilePalette::SlotText(int slot) const {
    QString text = TileWords(SlotInfo(slot).picture);
    if (!IsEnabled(slot))
        text += QStringLiteral(", unavailable");
    else if (IsSelected(slot))
        text += QStringLiteral(", selected");
    return text;
}

QString TilePalette::TipText(int slot) const {
    QString name = TileWords(SlotInfo(slot).picture);
    // Indexing an empty QString is out of range, so an empty name is left as it is.
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    if (IsEnabled(slot)) return name;
    if (slot == kPlayerSlot || slot == kExitSlot)
        return name + QStringLiteral(": placed on the board; right-click it there to move it");
    // Every disabled slot other than the player's and the exit gets this text, so another kind of
    // slot that can be disabled needs its own case above.
    return name + QStringLiteral(": the second enemy kind cannot be placed");
}

void TilePalette::ShowTip(int slot) { tip_->Show(slot, SlotRect(slot), TipText(slot)); }

void TilePalette::HideTip() { tip_->Hide(); }

bool TilePalette::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const std::optional<int> slot = SlotAt(static_cast<QHelpEvent*>(event)->pos());
        if (slot)
            ShowTip(*slot);
        else
            HideTip();
        return true;
    }
    return QWidget::event(event);
}

void TilePalette::leaveEvent(QEvent* event) {
    HideTip();
    QWidget::leaveEvent(event);
}

void TilePalette::hideEvent(QHideEvent* event) {
    HideTip();
    QWidget::hideEvent(event);
}

void TilePalette::SetCurrent(int slot) {
    if (slot == current_) return;
    Repaint(current_);
    current_ = slot;
    Repaint(current_);
    if (hasFocus()) NotifyItem(this, ReadingIndex(current_), QAccessible::Focus);
}

QRect TilePalette::SlotRect(int slot) const {
    const TileInfo& tile = SlotInfo(slot);
    // Tile positions are counted from the frame, the result from this widget. The origin must
    // match where BuildPalette moves the palette, so that the tile at 120, 240 lands on 0, 0.
    return {TwipsPoint(tile.left, tile.top) - kOrigin, QSize(kSize, kSize)};
}

std::optional<int> TilePalette::SlotAt(QPoint point) const {
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (SlotRect(slot).contains(point)) return slot;
    return std::nullopt;
}

int TilePalette::ReadingIndex(int slot) {
    const QPoint place = PlaceOf(slot);
    return place.y() * kColumns + place.x();
}

// The inverse of ReadingIndex: index 7 is row 3, column 1. An index whose place holds no slot
// makes value() throw, so pass only indexes of existing items.
int TilePalette::SlotAtReadingIndex(int index) { return SlotOfPlace(index / kColumns, index % kColumns).value(); }

std::optional<int> TilePalette::ItemAt(QPoint point) const {
    const std::optional<int> slot = SlotAt(point);
    return slot ? std::optional<int>(ReadingIndex(*slot)) : std::nullopt;
}

QAccessible::State TilePalette::ItemState(int index) const {
    const int slot = SlotAtReadingIndex(index);
    QAccessible::State state;
    state.disabled = !IsEnabled(slot);
    state.focusable = IsEnabled(slot);
    state.focused = hasFocus() && current_ == slot;
    state.checkable = true;
    state.checked = IsSelected(slot);
    state.pressed = down_ == slot;
    return state;
}

void TilePalette::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const bool focused = hasFocus();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const QRect place = SlotRect(slot);
        if (!place.intersects(area)) continue;
        Slot& shown = At(slot);
        QPalette colours = palette();
        if (!shown.enabled) {
            colours.setCurrentColorGroup(QPalette::Disabled);
            // Made on the first paint that needs it and kept, so later paints of a disabled slot
            // only draw it.
            if (shown.greyed.isNull()) shown.greyed = GreyedPicture(this, shown.picture);
        }
        PaintPictureFace(painter, colours, place, shown.enabled ? shown.picture : shown.greyed,
                         {down_ == slot, IsSelected(slot), focused && current_ == slot});
    }
}

// Choosing the slot that is already selected repaints and announces nothing, but the handler is
// still called. The enabled check also covers a slot that Show disabled between press and release.
void TilePalette::Choose(int slot) {
    if (!IsEnabled(slot)) return;
    if (selection_ != slot) {
        const int before = selection_;
        selection_ = slot;
        if (before >= 0) StateChanged(before);
        StateChanged(slot);
    }
    if (selected_) selected_(slot);
}

void TilePalette::SetDown(std::optional<int> slot) {
    if (slot == down_) return;
    if (down_) Repaint(*down_);
    down_ = slot;
    if (down_) Repaint(*down_);
}

void TilePalette::mousePressEvent(QMouseEvent* event) {
    HideTip();
    const std::optional<int> slot = SlotAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !slot || !IsEnabled(*slot)) {
        event->ignore();
        return;
    }
    // A new press means the last one was let go, also where its release went elsewhere (a box
    // that opened meanwhile takes it): that press chooses nothing.
    if (pressed_) EndPress();
    // The focus comes before SetCurrent, which tells a screen reader of the new slot only while
    // the widget has the focus.
    setFocus(Qt::MouseFocusReason);
    SetCurrent(*slot);
    pressed_ = slot;
    SetDown(slot);
}

// While held, the pressed slot looks down only while the pointer is on it, as a button does.
void TilePalette::mouseMoveEvent(QMouseEvent* event) {
    // Off all slots SlotAt gives none, which differs from the tip's slot too, so the tip also goes
    // in the gaps between slots.
    if (tip_->Item() && SlotAt(event->position().toPoint()) != tip_->Item()) HideTip();
    if (!pressed_ || !(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    // Off the pressed slot the look falls back to the one Space holds, if there is one, rather
    // than to none.
    SetDown(SlotAt(event->position().toPoint()) == pressed_ ? pressed_ : spaceDown_);
}

void TilePalette::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_) {
        event->ignore();
        return;
    }
    const int slot = *pressed_;
    const bool over = SlotAt(event->position().toPoint()) == slot;
    // The hold is cleared before Choose runs the handler, so whatever the handler does finds no
    // press in progress; the slot was copied for that reason.
    EndPress();
    if (over) Choose(slot);
}

void TilePalette::EndPress() {
    pressed_.reset();
    SetDown(spaceDown_);
}

// To the first enabled slot that way, if there is one; otherwise the focus stays.
void TilePalette::Move(int rowStep, int columnStep) {
    const QPoint from = PlaceOf(current_);
    // Disabled slots are stepped over and the edges do not wrap: Down from row 2 with row 3
    // disabled reaches row 4. One of the steps must be nonzero, or the loop would never leave a
    // disabled slot.
    for (int row = from.y() + rowStep, column = from.x() + columnStep;
         row >= 0 && row < kRows && column >= 0 && column < kColumns; row += rowStep, column += columnStep) {
        const std::optional<int> slot = SlotOfPlace(row, column);
        if (slot && IsEnabled(*slot)) {
            SetCurrent(*slot);
            return;
        }
    }
}

void TilePalette::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Other keys are swallowed while Space is held, so the arrows cannot move the focus away from
    // the slot that its release will choose.
    if (spaceDown_ && event->key() != Qt::Key_Space) return;
    switch (event->key()) {
        case Qt::Key_Up: Move(-1, 0); return;
        case Qt::Key_Down: Move(1, 0); return;
        case Qt::Key_Left: Move(0, -1); return;
        case Qt::Key_Right: Move(0, 1); return;
        case Qt::Key_Space:
            // Auto-repeat must not start a second press, and Space does nothing while the mouse
            // holds a slot.
            if (!event->isAutoRepeat() && !pressed_ && IsEnabled(current_)) {
                spaceDown_ = current_;
                SetDown(current_);
            }
            return;
        default: QWidget::keyPressEvent(event); return;
    }
}

// Space selects the slot when it is let go, as on a button.
void TilePalette::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space || event->isAutoRepeat() || !spaceDown_) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    const int slot = *spaceDown_;
    spaceDown_.reset();
    SetDown(pressed_);
    Choose(slot);
}

void TilePalette::focusInEvent(QFocusEvent* event) {
    // Tabbing in can return to the selected slot instead of the one last focused; a click does
    // not, since its reason is neither of the two and mousePressEvent sets the slot itself.
    if (enterAtSelection_ && (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) &&
        selection_ >= 0)
        SetCurrent(selection_);
    Repaint(current_);
    NotifyFocusIn(this);
}

void TilePalette::focusOutEvent(QFocusEvent*) {
    Repaint(current_);
    // The release of Space now goes to another widget. Were the hold kept, the slot would stay
    // sunken and keyPressEvent would go on swallowing the other keys.
    if (spaceDown_) {
        spaceDown_.reset();
        SetDown(pressed_);
    }
}

void TilePalette::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) HideTip();
    // The grey copies are made with this widget's look, so a new style or palette makes them
    // stale; the next paint makes those it needs.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        for (Slot& slot : slots_) slot.greyed = QPixmap();
    QWidget::changeEvent(event);
}

}  // namespace kivo
