// Work put after a window's first paint runs once, when the painted window is on the screen, and
// not before it is shown, nor again at later paints.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "ui/widgets/FirstPaint.h"

using namespace kivo;

namespace {

TEST(AfterFirstPaint, RunsOnceAfterTheFirstPaintOnly) {
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    bool paintedFirst = false;
    struct Painted final : QObject {
        bool* painted;
        explicit Painted(bool* p) : painted(p) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) *painted = true;
            return false;
        }
    } painted(&paintedFirst);
    window.installEventFilter(&painted);
    AfterFirstPaint(&window, [&] {
        EXPECT_TRUE(paintedFirst);
        ++runs;
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);  // not shown, not painted
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return runs == 1; }));
    window.repaint();
    window.update();
    QTest::qWait(20);
    EXPECT_EQ(runs, 1);
}

TEST(AfterFirstPaint, NeverRunsForAWindowGoneFirst) {
    int runs = 0;
    {
        QWidget window;
        AfterFirstPaint(&window, [&] { ++runs; });
    }
    QTest::qWait(10);
    EXPECT_EQ(runs, 0);
}

}  // namespace
