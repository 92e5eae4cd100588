#include "ui/widgets/AccessibleWindow.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace kivo {

namespace {

// Asked for each class of a widget, its own first: only a window that reaches QWidget without a
// more specific interface is taken. Popups and tips keep Qt's reading.
QAccessibleInterface* WindowFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr || className != QLatin1String("QWidget") || !widget->isWindow()) return nullptr;
    const Qt::WindowType type = widget->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return nullptr;
    // The interface's name is the window's title (without its "[*]").
    return new QAccessibleWidget(widget, type == Qt::Dialog ? QAccessible::Dialog : QAccessible::Window);
}

}  // namespace

void InstallAccessibleWindows() {
    static const bool installed = [] {
        QAccessible::installFactory(&WindowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace kivo
