#include "ui/widgets/TaskBar.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include "platform/TaskBarHint.h"

namespace kivo {

namespace {

// Each time the window is shown, once the system has mapped it, takes back the attention that a
// window manager may have marked it as asking for.
class TakeBackAttention final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            if (auto* window = qobject_cast<QWidget*>(watched))
                QTimer::singleShot(0, window, [window] { StopAskingForAttention(window->winId()); });
        return false;
    }
};

}  // namespace

void KeepOffTaskBar(QWidget* window) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("windows")) window->installEventFilter(new TakeBackAttention(window));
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
