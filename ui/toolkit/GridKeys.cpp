/*
 * Makes a grid of buttons act as one Tab stop by filtering their focus and key events. Once built,
 * one button, stop_, has StrongFocus and the others ClickFocus, so Tab reaches just that one;
 * SetTabStop keeps this rule. The stop follows the focus or the checked state, depending on the
 * entry mode, and Enter goes back to it.
 */
#include "GridKeys.h"

#include <QKeyEvent>

namespace kivo {

GridKeys::GridKeys(QObject* parent, Rows rows, Entry entry, QAbstractButton* first, std::function<void()> leave)
    : QObject(parent), rows_(std::move(rows)), entry_(entry), leave_(std::move(leave)) {
    for (const auto& row : rows_)
        for (QAbstractButton* button : row) {
            if (button == nullptr) continue;
            button->setFocusPolicy(Qt::ClickFocus);
            button->installEventFilter(this);
            if (entry == Entry::Checked)
                connect(button, &QAbstractButton::toggled, this, [this, button](bool on) {
                    // Unchecking is ignored: the stop moves with the button that becomes checked.
                    if (on) SetTabStop(button);
                });
        }
    // The first button must not be null: SetTabStop dereferences it here, and Enter does so later.
    SetTabStop(first);
}

void GridKeys::Enter() { stop_->setFocus(Qt::TabFocusReason); }

void GridKeys::SetTabStop(QAbstractButton* button) {
    if (stop_ != nullptr) stop_->setFocusPolicy(Qt::ClickFocus);
    button->setFocusPolicy(Qt::StrongFocus);
    stop_ = button;
}

// To the first enabled button that way, if there is one; otherwise the focus stays.
void GridKeys::Move(QAbstractButton* from, int rowStep, int columnStep) {
    const auto rows = static_cast<int>(rows_.size());
    for (int row = 0; row < rows; ++row) {
        const auto& line = rows_[static_cast<std::size_t>(row)];
        const auto columns = static_cast<int>(line.size());
        for (int column = 0; column < columns; ++column) {
            if (line[static_cast<std::size_t>(column)] != from) continue;
            // Gaps and disabled buttons are stepped over: going left from column 3 with column 2
            // disabled lands on column 1. The column limit is the starting row's, so the rows must
            // be equally long.
            for (int r = row + rowStep, c = column + columnStep; r >= 0 && r < rows && c >= 0 && c < columns;
                 r += rowStep, c += columnStep) {
                QAbstractButton* next = rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
                if (next != nullptr && next->isEnabled()) {
                    // One of the steps is zero, so the sum is -1 for up and left and 1 for down
                    // and right.
                    next->setFocus(rowStep + columnStep < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                    return;
                }
            }
            return;
        }
    }
}

bool GridKeys::eventFilter(QObject* watched, QEvent* event) {
    // Only focus and key events are read: others also come while a button is being destroyed.
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::KeyPress) return false;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr) return false;
    // This only records the stop; the event still goes on to the button.
    if (event->type() == QEvent::FocusIn && entry_ == Entry::LastFocused && button != stop_) SetTabStop(button);
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift is not in the list, since Shift+Tab has to get through to the Key_Backtab case.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Returning true keeps the key from the button and from Qt's own focus moves, even when Move
    // finds no target.
    switch (key->key()) {
        case Qt::Key_Up: Move(button, -1, 0); return true;
        case Qt::Key_Down: Move(button, 1, 0); return true;
        case Qt::Key_Left: Move(button, 0, -1); return true;
        case Qt::Key_Right: Move(button, 0, 1); return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: leave_(); return true;
        default: return false;
    }
}

}  // namespace kivo
