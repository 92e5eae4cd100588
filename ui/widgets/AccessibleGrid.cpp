/*
 * Gives a widget that is also an AccessibleGrid an accessible interface whose children stand for
 * its painted items. Qt gets the widget's interface from GridFactory; GridInterface makes an
 * ItemInterface for an index on demand, and both put their questions to the grid, so no text,
 * place or state is kept here. Events go the other way: NotifyItem and NotifyFocusIn name a child
 * by the same index and pass through Tell to the program's listener and to Qt. The factory has to
 * be installed before Qt first asks for a grid's interface, since Qt keeps the one it got.
 */
#include "ui/widgets/AccessibleGrid.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace kivo {

namespace {

// One painted item, known by its widget and index alone. It has no QObject for Qt to find it by,
// so GridInterface registers it and deletes it by id. Once the widget is gone, isValid() is false
// and the name, place and state come back empty.
class ItemInterface final : public QAccessibleInterface,
                            public QAccessibleActionInterface,
                            public QAccessibleTableCellInterface {
public:
    ItemInterface(QWidget* widget, AccessibleGrid* grid, int index) : widget_(widget), grid_(grid), index_(index) {}

    const QWidget* Owner() const { return widget_; }
    int Index() const { return index_; }

    bool isValid() const override { return widget_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    // Qt keeps one interface for a widget, so this is the GridInterface that made the item, not a
    // new one.
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!widget_) return {};
        if (t == QAccessible::Name) return grid_->ItemText(index_);
        if (t == QAccessible::Description) return grid_->ItemDescription(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!widget_) return {};
        const QRect local = grid_->ItemRect(index_);
        // The grid answers in the widget's pixels, while accessibility wants screen pixels.
        return {widget_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return Columns() > 0 ? QAccessible::Cell : QAccessible::Button; }
    QAccessible::State state() const override {
        if (!widget_) return {};
        return grid_->ItemState(index_);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
        // Offered only when there are columns: columnIndex() and rowIndex() divide by their
        // number, which is 0 for a plain group.
        if (type == QAccessible::TableCellInterface && Columns() > 0)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (widget_ && name == pressAction()) grid_->PressItem(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A cell of the table, counted from 0 as the table interface counts.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // With 18 columns, item 39 is in column 39 % 18 = 3 and row 39 / 18 = 2;
    // GridInterface::cellAt() goes back by 2 * 18 + 3.
    int columnIndex() const override { return index_ % Columns(); }
    int rowIndex() const override { return index_ / Columns(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    int Columns() const { return widget_ ? grid_->TableColumns() : 0; }

    // Guards grid_ as well, which is the same object under another type: it turns null when the
    // widget dies, so it is tested before grid_ is used.
    QPointer<QWidget> widget_;
    AccessibleGrid* grid_;
    int index_;
};

// The widget's own interface, with its children made and registered on first use. As a table it
// has no caption, headers or selection of its own: each cell's name says where it is.
class GridInterface final : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The role and the number of children are settled here and do not follow a grid that changes
    // later.
    GridInterface(QWidget* widget, AccessibleGrid* grid)
        : QAccessibleWidget(widget, grid->TableColumns() > 0 ? QAccessible::Table : QAccessible::Grouping),
          grid_(grid),
          ids_(static_cast<std::size_t>(grid->ItemCount()), 0) {}
    // The items are held by Qt's registry, so without this they would outlast the grid. An id of 0
    // means the item was never asked for.
    ~GridInterface() override {
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(ids_.size()); }
    // Makes the item at the first request and looks it up by id afterwards, so repeated requests
    // give the same object.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new ItemInterface(widget(), grid_, index));
        return QAccessible::accessibleInterface(id);
    }
    // Reads the index from the item instead of searching ids_. Null, another kind of interface or
    // an item of another grid gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const ItemInterface*>(child);
        return item != nullptr && item->Owner() == widget() ? item->Index() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const std::optional<int> index = grid_->ItemAt(widget()->mapFromGlobal(QPoint(x, y)));
        return index ? child(*index) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const std::optional<int> index = widget()->hasFocus() ? grid_->FocusItem() : std::nullopt;
        return index ? child(*index) : nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface && grid_->TableColumns() > 0)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Row and column are checked apart: with 18 columns, column 18 of row 0 would otherwise
        // pass as item 18, the first cell of row 1.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        return child(row * columnCount() + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid_->TableColumns(); }
    // Only whole rows count: 216 items in 18 columns make 12. Without columns there are no rows,
    // and nothing is divided by 0.
    int rowCount() const override { return columnCount() > 0 ? childCount() / columnCount() : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    AccessibleGrid* grid_;
    // Ids by item index, 0 until child() registers the item; mutable because child() is const and
    // fills them in.
    mutable std::vector<QAccessible::Id> ids_;
};

// The class name is not looked at: being both a widget and an AccessibleGrid decides.
// AccessibleGrid is no QObject, hence the dynamic_cast. Null leaves the object to Qt's other
// factories.
QAccessibleInterface* GridFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* grid = dynamic_cast<AccessibleGrid*>(object);
    return widget != nullptr && grid != nullptr ? new GridInterface(widget, grid) : nullptr;
}

}  // namespace

void InstallAccessibleGrids() {
    // A static is initialised once, so calling this again does not install the factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(&GridFactory);
        return true;
    }();
    (void)installed;
}

namespace {
ItemListener itemListener = nullptr;

// The notice lives on the caller's stack, so a listener may use its pointer only during the call.
void Tell(QAccessibleEvent& notice) {
    if (itemListener != nullptr) itemListener(&notice);
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&notice);
}
}  // namespace

void ListenToItems(ItemListener listener) { itemListener = listener; }

void NotifyFocusIn(QWidget* widget) {
    if (!QAccessible::isActive() && itemListener == nullptr) return;
    // The widget is the context of the queued call, so Qt drops the call if the widget is
    // destroyed first.
    QMetaObject::invokeMethod(
        widget,
        [widget] {
            const auto* grid = dynamic_cast<const AccessibleGrid*>(widget);
            // The focus may have moved on while the call was queued.
            if (grid == nullptr || !widget->hasFocus()) return;
            if (const std::optional<int> item = grid->FocusItem()) NotifyItem(widget, *item, QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

void NotifyItem(QWidget* widget, int index, QAccessible::Event event) {
    if (!QAccessible::isActive() && itemListener == nullptr) return;
    if (event == QAccessible::StateChanged) {
        QAccessible::State changed;
        // Names the flags that may have changed, all three whichever did; their present values
        // come from ItemState().
        changed.checked = changed.disabled = changed.focusable = true;
        QAccessibleStateChangeEvent notice(widget, changed);
        notice.setChild(index);
        Tell(notice);
        return;
    }
    QAccessibleEvent notice(widget, event);
    // The index is the one GridInterface::child() takes; without it the event would speak of the
    // whole widget.
    notice.setChild(index);
    Tell(notice);
}

}  // namespace kivo
