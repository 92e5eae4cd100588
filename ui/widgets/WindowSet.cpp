/*
 * Builds windows on demand from registered factories and tracks them by name through QPointers,
 * which turn null when a window is destroyed. Closing by command or by close box passes through
 * the event filter, which reports when no other window is visible. A flag mutes that filter during
 * bulk unloading and destruction.
 */
#include "ui/widgets/WindowSet.h"

#include <QEvent>
#include <stdexcept>

namespace kivo {

WindowSet::~WindowSet() {
    unloadingAll_ = true;
    for (auto& [name, window] : loaded_) delete window.data();
}

void WindowSet::Adopt(QWidget* mainWindow) {
    main_ = mainWindow;
    mainWindow->installEventFilter(this);
}

QWidget* WindowSet::Load(WindowName name) {
    if (QWidget* window = Find(name)) return window;
    const auto factory = factories_.find(name);
    if (factory == factories_.end())
        throw std::invalid_argument("no window registered as " + ObjectNameOf(name).toStdString());
    QWidget* window = factory->second();
    window->setObjectName(ObjectNameOf(name));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->installEventFilter(this);
    // Overwrites an entry left null by a window destroyed without a close.
    loaded_[name] = window;
    return window;
}

void WindowSet::Show(WindowName name) {
    QWidget* window = Load(name);
    window->show();
    window->raise();
    window->activateWindow();
}

void WindowSet::Unload(WindowName name) {
    const auto it = loaded_.find(name);
    if (it == loaded_.end()) return;
    // Copied because the erase destroys the map's own pointer.
    const QPointer<QWidget> window = it->second;
    loaded_.erase(it);  // a load right after this builds a new window
    if (window) window->close();
}

void WindowSet::UnloadAll() {
    // Each pass erases its entry before closing, so the loop ends even if a window refuses to
    // close.
    unloadingAll_ = true;
    while (!loaded_.empty()) Unload(loaded_.begin()->first);
    unloadingAll_ = false;
}

QWidget* WindowSet::Find(WindowName name) const {
    const auto it = loaded_.find(name);
    return it == loaded_.end() ? nullptr : it->second.data();
}

bool WindowSet::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Close || unloadingAll_) return false;
    // The title bar's close box unloads a window just like its own commands do.
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (it->second == watched) {
            loaded_.erase(it);
            break;
        }
    // The filter runs before the window handles its close, so the closing window is still visible
    // and must be left out.
    bool anotherOpen = main_ && main_ != watched && main_->isVisible();
    for (const auto& [name, window] : loaded_)
        anotherOpen = anotherOpen || (window && window != watched && window->isVisible());
    if (!anotherOpen && lastWindowClosed_) lastWindowClosed_();
    return false;
}

}  // namespace kivo
