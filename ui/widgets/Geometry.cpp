#include "ui/widgets/Geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kivo {

namespace {

QMargins FrameMargins(const QWidget* window) {
    const QRect frame = window->frameGeometry(), client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// Watches its window and centres it again whenever its frame changes size; moves by the user
// leave the frame as it was and so stay where they are put.
class FrameCentring final : public QObject {
public:
    explicit FrameCentring(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

    void Centre() {
        margins_ = FrameMargins(window_);
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen) return;
        const QSize frame = window_->frameGeometry().size();
        // A window's position is that of its frame.
        window_->move(screen->availableGeometry().center() - QPoint((frame.width() - 1) / 2, (frame.height() - 1) / 2));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Some window managers put the frame around the window where it stands, so no move tells
        // of it; the first paint after mapping comes when the frame is there.
        const auto type = event->type();
        if ((type == QEvent::Move || type == QEvent::Show || type == QEvent::Paint) &&
            FrameMargins(window_) != margins_)
            Centre();
        return false;
    }

private:
    QWidget* window_;
    QMargins margins_;
};

}  // namespace

void CentreOnScreen(QWidget* window) {
    window->adjustSize();
    (new FrameCentring(window))->Centre();
}

}  // namespace kivo
