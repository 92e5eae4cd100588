/*
 * An event filter owned by the window waits for a paint event, then runs the given work from the
 * event loop and deletes itself.
 */
#include "ui/widgets/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace kivo {

namespace {
class AfterFirstPaintFilter final : public QObject {
public:
    AfterFirstPaintFilter(QWidget* window, std::function<void()> then) : QObject(window), then_(std::move(then)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // A filter sees the event before the widget does, so calling then_ directly would run
            // it ahead of the painting. The timer is dropped if this object goes with its window.
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};
}  // namespace

void AfterFirstPaint(QWidget* window, std::function<void()> then) {
    new AfterFirstPaintFilter(window, std::move(then));
}

}  // namespace kivo
