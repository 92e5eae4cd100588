#include "ui/widgets/AccessibleGrid.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace kivo {

namespace {

class ItemInterface final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemInterface(QWidget* widget, AccessibleGrid* grid, int index) : widget_(widget), grid_(grid), index_(index) {}

    const QWidget* Owner() const { return widget_; }
    int Index() const { return index_; }

    bool isValid() const override { return widget_ != nullptr; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return widget_ ? widget_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(widget_); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return widget_ && t == QAccessible::Name ? grid_->ItemText(index_) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!widget_) return {};
        const QRect local = grid_->ItemRect(index_);
        return {widget_->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        if (!widget_) return {};
        return grid_->ItemState(index_);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (widget_ && name == pressAction()) grid_->PressItem(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QWidget> widget_;
    AccessibleGrid* grid_;
    int index_;
};

// The widget's own interface, with its children made and registered on first use.
class GridInterface final : public QAccessibleWidget {
public:
    GridInterface(QWidget* widget, AccessibleGrid* grid)
        : QAccessibleWidget(widget, QAccessible::Grouping),
          grid_(grid),
          ids_(static_cast<std::size_t>(grid->ItemCount()), 0) {}
    ~GridInterface() override {
        for (const QAccessible::Id id : ids_)
            if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(ids_.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        QAccessible::Id& id = ids_[static_cast<std::size_t>(index)];
        if (id == 0) id = QAccessible::registerAccessibleInterface(new ItemInterface(widget(), grid_, index));
        return QAccessible::accessibleInterface(id);
    }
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

private:
    AccessibleGrid* grid_;
    mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* GridFactory(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    auto* grid = dynamic_cast<AccessibleGrid*>(object);
    return widget != nullptr && grid != nullptr ? new GridInterface(widget, grid) : nullptr;
}

}  // namespace

void InstallAccessibleGrids() {
    static const bool installed = [] {
        QAccessible::installFactory(&GridFactory);
        return true;
    }();
    (void)installed;
}

namespace {
ItemListener itemListener = nullptr;

void Tell(QAccessibleEvent& notice) {
    if (itemListener != nullptr) itemListener(&notice);
    if (QAccessible::isActive()) QAccessible::updateAccessibility(&notice);
}
}  // namespace

void ListenToItems(ItemListener listener) { itemListener = listener; }

void NotifyFocusIn(QWidget* widget) {
    if (!QAccessible::isActive() && itemListener == nullptr) return;
    QMetaObject::invokeMethod(
        widget,
        [widget] {
            const auto* grid = dynamic_cast<const AccessibleGrid*>(widget);
            if (grid == nullptr || !widget->hasFocus()) return;
            if (const std::optional<int> item = grid->FocusItem()) NotifyItem(widget, *item, QAccessible::Focus);
        },
        Qt::QueuedConnection);
}

void NotifyItem(QWidget* widget, int index, QAccessible::Event event) {
    if (!QAccessible::isActive() && itemListener == nullptr) return;
    if (event == QAccessible::StateChanged) {
        QAccessible::State changed;
        changed.checked = changed.disabled = changed.focusable = true;
        QAccessibleStateChangeEvent notice(widget, changed);
        notice.setChild(index);
        Tell(notice);
        return;
    }
    QAccessibleEvent notice(widget, event);
    notice.setChild(index);
    Tell(notice);
}

}  // namespace kivo
