#pragma once
// The tip of one item of a painted widget (a board cell, a palette slot): beside the item, inside
// the screen, never over the item itself; it lets every click through to what lies under it and
// goes away at the next press of a mouse button or a key anywhere in the program.

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

namespace kivo {

// Where a tip of `tip` size goes for an item at `item` on a screen whose free area is `screen`,
// all in the screen's pixels: right of the item, else left of it, else below, else above, the
// first that fits the screen, centred on the item along the side and moved along it to stay on
// the screen; a tip that fits none of them goes below, where the screen keeps most of it.
QPoint TipPlace(QRect item, QSize tip, QRect screen);

class ItemTip final : public QObject {
public:
    explicit ItemTip(QWidget* owner);

    // Shows `text` for item `item`, whose rectangle `place` is in the owner's pixels.
    void Show(int item, QRect place, const QString& text);
    void Hide();
    std::optional<int> Item() const { return item_; }
    QString Text() const;    // the tip on the screen now, or nothing
    QRect Geometry() const;  // where it stands on the screen while shown

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_;
    QLabel* label_ = nullptr;  // made when first shown
    std::optional<int> item_;
};

}  // namespace kivo
