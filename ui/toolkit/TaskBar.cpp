#include "TaskBar.h"

#include <QGuiApplication>
#include <QWindow>

#include "TaskBarHint.h"

namespace kivo {

void KeepOffTaskBar(QWidget* window) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        SetSkipTaskBarHint(window->winId());
    } else if (platform == QLatin1String("windows") && !(window->windowFlags() & Qt::Tool)) {
        // A tool window has no button anyway. The owner dies with the window, after it.
        auto* owner = new QWindow;
        static_cast<QObject*>(owner)->setParent(window);
        owner->create();
        window->winId();
        window->windowHandle()->setTransientParent(owner);
    }
}

}  // namespace kivo
