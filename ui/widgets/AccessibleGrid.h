#pragma once
// Screen-reader children for a widget that paints a grid of buttons itself: each button is a child
// of the widget's accessible interface, made only when a screen reader (or a test) asks for it,
// so start-up builds none of them. A grid that names its number of columns is read as a table of
// cells, row by row, each with its row and column; one that does not, as a group of buttons.

#include <QAccessible>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace kivo {

// What the accessible children ask of the widget that paints them.
class AccessibleGrid {
public:
    virtual int ItemCount() const = 0;
    virtual QString ItemText(int index) const = 0;  // the name a screen reader says
    virtual QRect ItemRect(int index) const = 0;    // in the widget's own pixels
    virtual QAccessible::State ItemState(int index) const = 0;
    virtual std::optional<int> ItemAt(QPoint point) const = 0;  // in the widget's own pixels
    virtual std::optional<int> FocusItem() const = 0;           // while the widget has the focus
    virtual void PressItem(int index) = 0;                      // as a click on it
    virtual QString ItemDescription(int) const { return {}; }   // what a reader says after the name
    virtual int TableColumns() const { return 0; }              // 0: not a table

protected:
    ~AccessibleGrid() = default;
};

// Lets Qt's accessibility find the children of every widget that is also an AccessibleGrid.
void InstallAccessibleGrids();

// Tells a screen reader, if one listens, that an item changed or took the focus.
void NotifyItem(QWidget* widget, int index, QAccessible::Event event);

// Tells a screen reader that the widget's focused item took the focus with the widget. Qt tells it
// of the widget itself once the focus-in event is handled: the item is told after that, so the
// reader ends on the item and not on the widget around it. Call from focusInEvent.
void NotifyFocusIn(QWidget* widget);

// Hands every such event also to a listener of the program's own, screen reader or not: Qt passes
// events on only while its platform has a reader, which no headless run has. Null stops it.
using ItemListener = void (*)(QAccessibleEvent*);
void ListenToItems(ItemListener listener);

}  // namespace kivo
