// The board's and the palette's frames, which draw themselves once and keep the picture: they look
// exactly as the style draws a plain group box of the same title and size over the same window,
// after every change of colours, style, size or title, at every scale the suite runs at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>

#include "model/Palette.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TileFrames.h"
#include "ui/widgets/TilePalette.h"

using namespace kivo;

namespace {

// Fusion, counting what it draws of group boxes.
class CountingStyle final : public QProxyStyle {
public:
    CountingStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control == CC_GroupBox) ++groupBoxes;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    mutable int groupBoxes = 0;
};

// The editor's two frames, and beside each a plain group box with the same title, size and child.
class Frames : public testing::Test {
protected:
    void SetUp() override {
        window.resize(1000, 700);
        TileBoard* board = BuildBoard(&window, BuiltInPicture("blank"), "blank");
        kept = {board->parentWidget(), BuildPalette(&window, {8000, 120})->parentWidget()};
        for (int i = 0; i < 2; ++i) {
            auto* frame = static_cast<QGroupBox*>(kept[i]);
            plain[i] = new QGroupBox(frame->title(), &window);
            // Below it by an even number of pixels, a whole number of device pixels at every scale.
            plain[i]->setGeometry(frame->geometry().translated(0, (frame->height() + 21) / 2 * 2));
            QWidget* child = i == 0 ? static_cast<QWidget*>(new TileBoard(plain[i], BuiltInPicture("blank"), "blank"))
                                    : new TilePalette(plain[i], kivo::Palette());
            child->move(frame->findChildren<QWidget*>().front()->pos());
        }
        // No cell or slot shows the focus, which only one of each pair could have.
        for (QWidget* child : window.findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // The frame as the window shows it, in device pixels.
    static QImage Shown(const QImage& window, const QWidget* frame) {
        const qreal scale = window.devicePixelRatio();
        const QRect place = frame->geometry();
        return window.copy(QRectF(QPointF(place.topLeft()) * scale, QSizeF(place.size()) * scale).toRect());
    }

    void ExpectEachLooksAsThePlainOne() {
        const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(static_cast<QGroupBox*>(kept[i])->title().toStdString());
            EXPECT_EQ(Shown(shown, kept[i]), Shown(shown, plain[i]));
        }
    }

    QWidget window;
    std::array<QWidget*, 2> kept{};
    std::array<QGroupBox*, 2> plain{};
};

TEST_F(Frames, LookAsTheStyleDrawsAPlainGroupBoxAfterEveryChange) {
    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    ASSERT_NE(windows, nullptr);
    const auto both = [this](const std::function<void(QWidget*)>& change) {
        for (int i = 0; i < 2; ++i) {
            change(kept[i]);
            change(plain[i]);
        }
    };
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"as built", [] {}},
        {"the window's colours",
         [this] {
             QPalette colours = window.palette();
             colours.setColor(QPalette::Window, qRgb(40, 90, 160));
             colours.setColor(QPalette::WindowText, qRgb(250, 240, 10));
             colours.setColor(QPalette::Light, qRgb(200, 30, 30));
             colours.setColor(QPalette::Dark, qRgb(10, 120, 40));
             colours.setColor(QPalette::Shadow, qRgb(90, 0, 90));
             window.setPalette(colours);
         }},
        {"a smaller size", [&] { both([](QWidget* frame) { frame->resize(frame->size() - QSize(60, 45)); }); }},
        {"another title",
         [&] { both([](QWidget* frame) { static_cast<QGroupBox*>(frame)->setTitle(QStringLiteral("Other")); }); }},
        {"the Windows style, which breaks the frame's line for the title",
         [&] { both([&](QWidget* frame) { frame->setStyle(windows.get()); }); }},
        {"disabled", [&] { both([](QWidget* frame) { frame->setEnabled(false); }); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        ExpectEachLooksAsThePlainOne();
    }
}

// A frame's first paint, which it draws where it stands, looks as the plain group box too.
TEST_F(Frames, LookAsAPlainGroupBoxAtTheirFirstPaint) {
    TileBoard* board = BuildBoard(&window, BuiltInPicture("blank"), "blank");
    QWidget* palette = BuildPalette(&window, {8000, 120})->parentWidget();
    for (QWidget* child : window.findChildren<QWidget*>()) child->setFocusPolicy(Qt::NoFocus);
    for (int i = 0; i < 2; ++i) kept[i]->hide();
    kept = {board->parentWidget(), palette};
    for (QWidget* frame : kept) frame->show();
    ExpectEachLooksAsThePlainOne();
}

// Drawn once: repaints of a frame whose look stays copy the kept picture, and a change draws anew.
// (At a scale that is not a whole number each paint draws it where it stands.)
TEST_F(Frames, ARepaintOfAnUnchangedFrameDrawsNothingAgain) {
    const qreal scale = window.devicePixelRatioF();
    if (scale != static_cast<int>(scale)) GTEST_SKIP() << "drawn at every paint at a scale of " << scale;
    CountingStyle style;
    kept[0]->setStyle(&style);
    (void)window.grab();
    const int first = style.groupBoxes;
    ASSERT_GT(first, 0);
    (void)window.grab();
    kept[0]->repaint();
    EXPECT_EQ(style.groupBoxes, first);
    kept[0]->resize(kept[0]->size() - QSize(10, 10));
    (void)window.grab();
    EXPECT_GT(style.groupBoxes, first);
    kept[0]->setStyle(nullptr);
}

}  // namespace

// The frames take the key events a plain group box takes, and leave the others to the window
// alike: each key pressed, repeated and released, and each shortcut query, is taken or left as the
// plain box takes or leaves it, and both tell a click alike.
TEST_F(Frames, TakeAndLeaveEachKeyEventAsAPlainGroupBoxDoes) {
    const struct {
        QEvent::Type type;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool repeated;
    } events[] = {
        {QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, true},
        {QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, true},
        {QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_Select, Qt::NoModifier, false},
        {QEvent::KeyRelease, Qt::Key_Select, Qt::NoModifier, false},
        {QEvent::ShortcutOverride, Qt::Key_Space, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, false},
        {QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, false},
        {QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier, false},
        {QEvent::KeyRelease, Qt::Key_Z, Qt::ControlModifier, false},
        {QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, false},
        {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false},
    };
    for (int i = 0; i < 2; ++i) {
        auto* frame = static_cast<QGroupBox*>(kept[i]);
        int keptClicks = 0, plainClicks = 0;
        QObject::connect(frame, &QGroupBox::clicked, [&] { ++keptClicks; });
        QObject::connect(plain[i], &QGroupBox::clicked, [&] { ++plainClicks; });
        for (const auto& e : events) {
            SCOPED_TRACE(testing::Message() << frame->title().toStdString() << ", event " << e.type << ", key " << e.key
                                            << (e.repeated ? ", repeated" : ""));
            QKeyEvent toKept(e.type, e.key, e.modifiers, QString(), e.repeated);
            QKeyEvent toPlain(e.type, e.key, e.modifiers, QString(), e.repeated);
            toKept.ignore();
            toPlain.ignore();
            const bool keptTook = QApplication::sendEvent(frame, &toKept);
            const bool plainTook = QApplication::sendEvent(plain[i], &toPlain);
            EXPECT_EQ(keptTook, plainTook);
            EXPECT_EQ(toKept.isAccepted(), toPlain.isAccepted());
            EXPECT_EQ(keptClicks, plainClicks);
        }
    }
}
