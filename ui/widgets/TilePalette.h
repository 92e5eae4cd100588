#pragma once
// The tile palette as one widget that paints its sixteen slots itself, each a picture toggle
// button at the place the catalogue gives it, two columns of eight. One slot is selected (drawn
// sunken with the pressed face); a click or Space on an enabled slot selects it. It is one Tab
// stop, entered at the selected slot; the arrow keys move the focus over unavailable slots.
// Screen readers see each slot as a button ("player, selected", "enemy 2 up, unavailable").
// Resting the pointer on a slot shows its tile's name in a tip beside it (ItemTip), and for an
// unavailable slot why it is unavailable.

#include <QWidget>
#include <array>
#include <functional>
#include <optional>

#include "model/TileCode.h"
#include "ui/widgets/AccessibleGrid.h"
#include "ui/widgets/ItemTip.h"

namespace kivo {

class Palette;

class TilePalette final : public QWidget, public AccessibleGrid {
public:
    // In the palette's enabled and selected states, with no pictures yet.
    TilePalette(QWidget* parent, const Palette& start);

    // Called after a click or Space has selected an enabled slot.
    void OnSelect(std::function<void(int slot)> selected) { selected_ = std::move(selected); }

    void SetPicture(int slot, const QPixmap& picture);
    const QPixmap& Picture(int slot) const { return At(slot).picture; }
    // Brings every slot's enabled and selected state to the palette's, repainting those that differ.
    void Show(const Palette& palette);
    bool IsEnabled(int slot) const { return At(slot).enabled; }
    bool IsSelected(int slot) const { return selection_ == slot; }
    std::optional<int> Selection() const { return selection_ >= 0 ? std::optional<int>(selection_) : std::nullopt; }
    QString SlotText(int slot) const;  // "player, selected"

    // The slot that shows the focus while the palette has it. Tab and Shift+Tab come back to the
    // selected slot, unless `atSelection` is off: then to where the focus was last.
    int Current() const { return current_; }
    void SetCurrent(int slot);
    void EnterAtSelection(bool atSelection) { enterAtSelection_ = atSelection; }

    // "Player"; for an unavailable slot also why ("Player: placed on the board; right-click it
    // there to move it").
    QString TipText(int slot) const;
    QString ShownTip() const { return tip_->Text(); }  // the tip on the screen now, or nothing
    QRect ShownTipGeometry() const { return tip_->Geometry(); }

    QRect SlotRect(int slot) const;  // in the palette's pixels
    std::optional<int> SlotAt(QPoint point) const;

    // AccessibleGrid: the slots in reading order, row by row and left to right, as they stand on
    // the screen; a slot's number is its place in the catalogue.
    static int ReadingIndex(int slot);
    static int SlotAtReadingIndex(int index);
    int ItemCount() const override { return kSlotCount; }
    QString ItemText(int index) const override { return SlotText(SlotAtReadingIndex(index)); }
    QRect ItemRect(int index) const override { return SlotRect(SlotAtReadingIndex(index)); }
    QAccessible::State ItemState(int index) const override;
    std::optional<int> ItemAt(QPoint point) const override;
    std::optional<int> FocusItem() const override { return ReadingIndex(current_); }
    void PressItem(int index) override { Choose(SlotAtReadingIndex(index)); }

protected:
    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Slot {
        QPixmap picture;
        QPixmap greyed;  // the disabled look of picture, made when first needed
        bool enabled = true;
    };
    const Slot& At(int slot) const { return slots_.at(static_cast<std::size_t>(slot)); }
    Slot& At(int slot) { return slots_.at(static_cast<std::size_t>(slot)); }
    void Repaint(int slot) { update(SlotRect(slot)); }
    void StateChanged(int slot);  // repainted, and screen readers told
    void Choose(int slot);        // selects an enabled slot and says so
    void SetDown(std::optional<int> slot);
    void EndPress();  // the mouse's press is over
    void Move(int rowStep, int columnStep);
    void ShowTip(int slot);
    void HideTip();

    std::array<Slot, kSlotCount> slots_;
    int selection_ = -1;
    int current_ = kBlankSlot;
    bool enterAtSelection_ = true;
    std::optional<int> pressed_, spaceDown_, down_;
    std::function<void(int)> selected_;
    ItemTip* tip_;
};

}  // namespace kivo
