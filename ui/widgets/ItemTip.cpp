#include "ui/widgets/ItemTip.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

namespace kivo {

namespace {
constexpr int kGap = 2;  // between the item and its tip

int Clamp(int value, int low, int length, int roomLength) {
    return std::clamp(value, low, std::max(low, low + roomLength - length));
}
}  // namespace

QPoint TipPlace(QRect item, QSize tip, QRect screen) {
    const int y = Clamp(item.center().y() - tip.height() / 2, screen.top(), tip.height(), screen.height());
    const int x = Clamp(item.center().x() - tip.width() / 2, screen.left(), tip.width(), screen.width());
    const QPoint sides[] = {{item.right() + 1 + kGap, y},
                            {item.left() - kGap - tip.width(), y},
                            {x, item.bottom() + 1 + kGap},
                            {x, item.top() - kGap - tip.height()}};
    for (const QPoint& place : sides)
        if (screen.contains(QRect(place, tip))) return place;
    return sides[2];
}

ItemTip::ItemTip(QWidget* owner) : QObject(owner), owner_(owner) {}

void ItemTip::Show(int item, QRect place, const QString& text) {
    if (!label_) {
        // Qt's own tooltip opens below and right of the pointer, over the next item, and takes
        // the click meant for it; this one is a window that input passes through.
        label_ = new QLabel(owner_, Qt::ToolTip | Qt::WindowTransparentForInput | Qt::FramelessWindowHint);
        label_->setObjectName("itemTip");
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setAttribute(Qt::WA_ShowWithoutActivating);
        label_->setForegroundRole(QPalette::ToolTipText);
        label_->setBackgroundRole(QPalette::ToolTipBase);
        label_->setPalette(QToolTip::palette());
        label_->setFont(QToolTip::font());
        label_->setFrameStyle(QFrame::Box | QFrame::Plain);
        label_->setMargin(2);
    }
    item_ = item;
    label_->setText(text);
    label_->adjustSize();
    const QRect onScreen(owner_->mapToGlobal(place.topLeft()), place.size());
    const QScreen* screen = owner_->screen();
    const QRect room = screen ? screen->availableGeometry() : onScreen.adjusted(-2000, -2000, 2000, 2000);
    label_->move(TipPlace(onScreen, label_->size(), room));
    label_->show();
    // Qt's X11 platform (6.4) creates the window with the whole of it taking input, whatever the
    // flag says; the flag set again gives it the empty input shape that lets clicks through.
    if (QWindow* window = label_->windowHandle(); window && QGuiApplication::platformName() == "xcb") {
        window->setFlag(Qt::WindowTransparentForInput, false);
        window->setFlag(Qt::WindowTransparentForInput, true);
    }
    qApp->installEventFilter(this);
}

void ItemTip::Hide() {
    item_.reset();
    if (!label_) return;
    qApp->removeEventFilter(this);
    label_->hide();
}

QString ItemTip::Text() const { return label_ && label_->isVisible() ? label_->text() : QString(); }

QRect ItemTip::Geometry() const { return label_ && label_->isVisible() ? label_->geometry() : QRect(); }

bool ItemTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel: Hide(); break;
        default: break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace kivo
