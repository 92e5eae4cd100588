#include "ui/widgets/Activation.h"

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "platform/Foreground.h"

namespace kivo {

namespace {

// How long a window waits to be active, or shown, once asked; the window system grants it
// within milliseconds, or not at all (another program in front).
constexpr int kActivationWaitMs = 400;
constexpr int kShowWaitMs = 1000;

// Runs the events, input left for later, until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (done()) wait.quit();
    });
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &wait, [&] {
        if (done()) wait.quit();
    });
    poll.start(10);
    QTimer::singleShot(ms, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    return done();
}

}  // namespace

bool ActivateWindow(QWidget* window) {
    const QPointer<QWidget> target = window;
    const auto active = [target] { return target && QApplication::activeWindow() == target; };
    if (active()) return true;
    if (!window->isVisible() || AnotherProgramInFront()) return false;
    window->activateWindow();
    return WaitFor(active, kActivationWaitMs);
}

int RunBox(QDialog& box) {
    const QPointer<QWidget> owner = box.parentWidget() ? box.parentWidget()->window() : nullptr;
    const int result = box.exec();
    // Windows gives the activation back to the owner of an active window that hides, but the
    // system's own file dialogs may leave it with no window of the program, and a window manager
    // of X11 may give it to none.
    if (owner) ActivateWindow(owner);
    return result;
}

int RunSystemDialog(QDialog& box) {
    // Windows' own file dialog disables its owner while it is open and enables it again as it
    // closes, and the owner is then made active. Qt would block the owner as well, behind a hidden
    // window of its own that stands for the dialog: it marks the owner disabled before the dialog
    // opens, so the dialog closed over a disabled owner, and while it blocks it turns the owner's
    // activation to that hidden window, so the keyboard went to no window shown (under Wine the
    // window manager's offer of the focus to the owner ended there). The owner is left to the
    // dialog: Qt's window blocks none, as it has no window above it to block.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        box.setWindowModality(Qt::WindowModal);
        box.winId();
        if (QWindow* window = box.windowHandle()) window->setTransientParent(nullptr);
    }
    return RunBox(box);
}

void WaitUntilShown(QWidget* window) {
    // Under Wine the X window manager offers the focus to the window just mapped, and Wine takes it
    // only for a window that is enabled then: a box shown at once disables its owner first, and
    // the focus goes to no window or a hidden one. On X11 itself the window manager focuses the
    // box over a window just shown without this.
    if (QGuiApplication::platformName() != QLatin1String("windows")) return;
    const QPointer<QWidget> target = window;
    WaitFor(
        [target] {
            return !target || (target->windowHandle() && target->windowHandle()->isExposed() &&
                               QApplication::activeWindow() == target);
        },
        kShowWaitMs);
}

}  // namespace kivo
