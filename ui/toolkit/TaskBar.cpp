#include "TaskBar.h"

#include <QGuiApplication>
#include <QWindow>

#include "TaskBarHint.h"

namespace kivo {

void KeepOffTaskBar(QWidget* window) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        SetSkipTaskBarHint(window->winId());
    } else if (platform == QLatin1String("windows") && window->windowType() != Qt::Tool) {
        // A tool window has no button anyway, nor has a window that its parent owns. (A window's
        // type is a value, not a set of bits: a dialog's shares bits with a tool window's.) The
        // hidden owner dies with the window, after it.
        window->winId();
        if (window->windowHandle()->transientParent()) return;
        auto* owner = new QWindow;
        static_cast<QObject*>(owner)->setParent(window);
        owner->create();
        window->windowHandle()->setTransientParent(owner);
    }
}

}  // namespace kivo
