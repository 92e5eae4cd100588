// The windows as Windows' own platform plugin makes them, read back through the system's calls:
// their icons, their frames, which of them own which, where the boxes open and which window is in
// the foreground as they open and close. This program carries the program's icon resource as
// kivo.exe does. The foreground window is Windows' own state; under Wine an X window manager then
// decides which window has the keyboard, and may give it none: focus_table.sh reads that.
#include <gtest/gtest.h>
#include <windows.h>

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>

#include "tests/support/AnswerModal.h"
#include "tests/support/EditorFixture.h"
#include "ui/frmAbout.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

HWND Handle(QWidget* window) { return reinterpret_cast<HWND>(window->winId()); }
LONG_PTR Style(HWND window) { return GetWindowLongPtrW(window, GWL_STYLE); }
LONG_PTR ExStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

QImage Pixels(HICON icon) { return QImage::fromHICON(icon).convertToFormat(QImage::Format_RGB32); }
QImage Expected(int size) { return AboutIconAt(size).convertToFormat(QImage::Format_RGB32); }

// Not qWaitForWindowActive: Qt counts a window owned by an active one as active.
bool Activate(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor(
        [window] { return QApplication::activeWindow() == window && GetForegroundWindow() == Handle(window); });
}

// Whether the first window lies above the second in the system's stacking order.
bool Above(HWND upper, HWND lower) {
    for (HWND window = GetWindow(lower, GW_HWNDPREV); window; window = GetWindow(window, GW_HWNDPREV))
        if (window == upper) return true;
    return false;
}

// The distinct colours of a picture.
int Colours(const QImage& image) {
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
    return static_cast<int>(colours.size());
}

QPoint Centre(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2};
}

class NativeWindows : public EditorFixture {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("windows"))
            GTEST_SKIP() << "needs Windows' own platform plugin, not " << QGuiApplication::platformName().toStdString();
        EditorFixture::SetUp();
        Start();
    }
    QWidget* Show(WindowName name) {
        editor->Windows().Show(name);
        QWidget* window = editor->Windows().Find(name);
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window)) << ObjectNameOf(name).toStdString();
        return window;
    }
    std::vector<std::pair<std::string, QWidget*>> AllWindows() {
        std::vector<std::pair<std::string, QWidget*>> all{{"Form1", editor.get()}};
        for (const WindowName name : kWindowNames) all.emplace_back(ObjectNameOf(name).toStdString(), Show(name));
        return all;
    }
};

TEST_F(NativeWindows, TheEditorsClassTakesTheProgramFilesIconAtBothSizes) {
    // What Qt's plugin loads from the program file by the resource's name.
    const HWND window = Handle(editor.get());
    const auto big = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    const auto small = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(Pixels(big), Expected(GetSystemMetrics(SM_CXICON)));
    EXPECT_EQ(Pixels(small), Expected(GetSystemMetrics(SM_CXSMICON)));
}

TEST_F(NativeWindows, EveryWindowShowsTheProgramsIcon) {
    // The About box's kind of window takes no icon from its class: the program's own icon is given
    // to every window.
    for (const auto& [name, window] : AllWindows()) {
        SCOPED_TRACE(name);
        for (const auto& [kind, size] : {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
            const auto icon = reinterpret_cast<HICON>(SendMessageW(Handle(window), WM_GETICON, kind, 0));
            ASSERT_NE(icon, nullptr) << kind;
            EXPECT_EQ(Pixels(icon), Expected(GetSystemMetrics(size))) << kind;
        }
    }
}

TEST_F(NativeWindows, FixedWindowsHaveNeitherASizingBorderNorAMaximiseBox) {
    for (const auto& [name, window] : AllWindows()) {
        SCOPED_TRACE(name);
        const LONG_PTR style = Style(Handle(window));
        EXPECT_EQ(style & WS_CAPTION, WS_CAPTION);
        EXPECT_EQ(style & WS_THICKFRAME, 0);
        EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
    }
    EXPECT_NE(Style(Handle(editor.get())) & WS_MINIMIZEBOX, 0);
}

TEST_F(NativeWindows, OnlyTheEditorHasATaskBarButton) {
    // Windows gives a button to an unowned window that is no tool window, and to any window
    // marked as an application window.
    for (const auto& [name, window] : AllWindows()) {
        SCOPED_TRACE(name);
        const HWND handle = Handle(window);
        const HWND owner = GetWindow(handle, GW_OWNER);
        EXPECT_EQ(ExStyle(handle) & WS_EX_APPWINDOW, 0);
        if (name == "Form1") {
            EXPECT_EQ(owner, nullptr);
            EXPECT_EQ(ExStyle(handle) & WS_EX_TOOLWINDOW, 0);
        } else {
            // Owned by the editor, which keeps them above it; the help pages are tool windows.
            EXPECT_EQ(owner, Handle(editor.get()));
            EXPECT_EQ((ExStyle(handle) & WS_EX_TOOLWINDOW) != 0, name != "frmAbout");
        }
    }
}

TEST_F(NativeWindows, EveryBoxIsOwnedByTheWindowItBelongsToAndCentredOnIt) {
    QtToolkit boxes;
    boxes.SetMainWindow(editor.get());
    QWidget* about = Show(WindowName::frmAbout);
    const auto check = [](QWidget* owner) {
        return [owner](QWidget* box) {
            const HWND handle = Handle(box);
            EXPECT_EQ(GetWindow(handle, GW_OWNER), Handle(owner));
            EXPECT_EQ(ExStyle(handle) & WS_EX_APPWINDOW, 0);
            // Qt centres the box's client area on the owner's, so the frames' centres differ by
            // up to a title bar's height.
            const QPoint off = Centre(handle) - Centre(Handle(owner));
            EXPECT_LE(std::abs(off.x()), 16) << off.x();
            EXPECT_LE(std::abs(off.y()), 32) << off.y();
            qobject_cast<QDialog*>(box)->reject();
        };
    };
    // The About box active: its System Info note belongs to it.
    ASSERT_TRUE(Activate(about));
    AnswerModal(check(about));
    boxes.MsgBox("System Information Is Unavailable At This Time", std::nullopt);
    // The editor active, or none of the program's windows: the save boxes belong to the editor.
    for (const bool activate : {true, false}) {
        SCOPED_TRACE(activate);
        if (activate) {
            ASSERT_TRUE(Activate(editor.get()));
        } else {
            about->close();
            QApplication::setActiveWindow(nullptr);
        }
        AnswerModal(check(editor.get()));
        boxes.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", "hint");
        AnswerModal(check(editor.get()));
        boxes.MsgBox("Error! You did not specify the drive letter of the psp.", "Save Error");
        AnswerModal(check(editor.get()));
        boxes.YesNoBox("Discard the changes?", std::nullopt);
    }
}

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ChildWindows(HWND window) {
    int count = 0;
    EnumChildWindows(window, CountChild, reinterpret_cast<LPARAM>(&count));
    return count;
}

TEST_F(NativeWindows, TheEditorsPartsAreNoWindowsOfTheirOwnOnceItsWindowsAndBoxesHaveBeenShown) {
    // The menu bar, the board and the palette are drawn in the editor's own window: a child window
    // would take each enabling and disabling of the editor once more.
    QtToolkit boxes;
    boxes.SetMainWindow(editor.get());
    const auto all = AllWindows();
    ASSERT_TRUE(Activate(editor.get()));
    AnswerModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    boxes.MsgBox("The level could not be saved.", "Save Error");
    AnswerModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    boxes.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", "E");
    ASSERT_TRUE(Activate(all.back().second));
    AnswerModal([](QWidget* box) { qobject_cast<QDialog*>(box)->reject(); });
    boxes.MsgBox("System Information Is Unavailable At This Time", std::nullopt);
    for (const auto& [name, window] : all) EXPECT_EQ(ChildWindows(Handle(window)), 0) << name;
}

TEST_F(NativeWindows, TheHelpPagesAndTheAboutBoxStayAboveTheEditorWhenItIsActivated) {
    for (const WindowName name : {WindowName::Form2, WindowName::Form3, WindowName::Form4, WindowName::frmAbout}) {
        SCOPED_TRACE(ObjectNameOf(name).toStdString());
        QWidget* window = Show(name);
        ASSERT_TRUE(Activate(editor.get()));
        EXPECT_TRUE(Above(Handle(window), Handle(editor.get())));
        EXPECT_TRUE(IsWindowVisible(Handle(window)));
        editor->Windows().Unload(name);
    }
}

TEST_F(NativeWindows, TheAboutBoxKeepsItsPlaceOnTheScreen) {
    QWidget* about = Show(WindowName::frmAbout);
    EXPECT_EQ(about->geometry().topLeft(), QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(156, 129));
}

TEST_F(NativeWindows, OpenErrorBelongsToTheEditorWhenNoWindowIsActive) {
    // As at start-up with a file named on the command line, or after the system's Open dialog.
    QtToolkit boxes;
    boxes.SetMainWindow(editor.get());
    QApplication::setActiveWindow(nullptr);
    bool answered = false;
    AnswerModal([this, &answered](QWidget* box) {
        answered = true;
        const HWND handle = Handle(box);
        EXPECT_EQ(GetWindow(handle, GW_OWNER), Handle(editor.get()));
        EXPECT_EQ(ExStyle(handle) & WS_EX_APPWINDOW, 0);
        EXPECT_EQ(box->windowTitle(), "Open Error");
        qobject_cast<QDialog*>(box)->reject();
    });
    boxes.MsgBox("The level could not be opened.", "Open Error");
    EXPECT_TRUE(answered);
}

TEST_F(NativeWindows, TheEditorIsActiveAgainAfterTheOpenDialog) {
    QtToolkit boxes;
    boxes.SetMainWindow(editor.get());
    ASSERT_TRUE(Activate(editor.get()));
    // The system's own dialog, cancelled as soon as it is shown.
    bool cancelled = false;
    auto* look = new QTimer;
    look->setInterval(20);
    QObject::connect(look, &QTimer::timeout, [this, look, &cancelled] {
        const HWND dialog = GetForegroundWindow();
        if (!dialog || dialog == Handle(editor.get()) || GetWindow(dialog, GW_OWNER) != Handle(editor.get())) return;
        cancelled = true;
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        look->stop();
        look->deleteLater();
    });
    look->start();
    EXPECT_EQ(boxes.OpenFileBox(folder.Str()), std::nullopt);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(QApplication::activeWindow(), editor.get());
    EXPECT_EQ(GetForegroundWindow(), Handle(editor.get()));
}

// Each box in the foreground while it is open, and the window it belongs to in the foreground
// again once it has closed: over the About box and over the editor.
TEST_F(NativeWindows, TheWindowABoxBelongsToIsInTheForegroundAgainOnceItCloses) {
    QtToolkit boxes;
    boxes.SetMainWindow(editor.get());
    QWidget* about = Show(WindowName::frmAbout);
    const struct {
        const char* what;
        QWidget* owner;
        std::function<void()> open;
    } cases[] = {
        {"the System Info note", about,
         [&] { boxes.MsgBox("System Information Is Unavailable At This Time", std::nullopt); }},
        {"a message box", editor.get(), [&] { boxes.MsgBox("The level could not be saved.", "Save Error"); }},
        {"the input box", editor.get(),
         [&] { boxes.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", "E"); }},
        {"a question", editor.get(), [&] { boxes.YesNoBox("Discard the changes to this level?", std::nullopt); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Activate(c.owner));
        bool inFront = false;
        AnswerModal([&inFront](QWidget* box) {
            inFront = QTest::qWaitFor([box] { return GetForegroundWindow() == Handle(box); });
            qobject_cast<QDialog*>(box)->reject();
        });
        c.open();
        EXPECT_TRUE(inFront);
        EXPECT_TRUE(QTest::qWaitFor(
            [&c] { return GetForegroundWindow() == Handle(c.owner) && QApplication::activeWindow() == c.owner; }));
    }
}

// Esc on a help page or the About box closes it, and the editor is in the foreground again.
TEST_F(NativeWindows, EscClosesAHelpPageOrTheAboutBoxAndTheEditorIsInTheForegroundAgain) {
    for (const WindowName name : {WindowName::Form2, WindowName::frmAbout}) {
        SCOPED_TRACE(ObjectNameOf(name).toStdString());
        QPointer<QWidget> window = Show(name);
        ASSERT_TRUE(Activate(window));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(editor->Windows().Find(name), nullptr);
        EXPECT_TRUE(QTest::qWaitFor([this] {
            return GetForegroundWindow() == Handle(editor.get()) && QApplication::activeWindow() == editor.get();
        }));
    }
}

TEST_F(NativeWindows, TheBuiltInFontIsDrawnWithGreyLevels) {
    // Two colours would be ink and paper alone, with no grey at the glyphs' edges.
    QLabel label(QStringLiteral("lvl5 Open a Level for Editing."));
    label.setAutoFillBackground(true);
    label.adjustSize();
    EXPECT_GT(Colours(label.grab().toImage()), 2);
}

}  // namespace
