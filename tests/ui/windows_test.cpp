// The help pages, the About box and how long the program lives, through the real windows.
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/NativePathStyle.h"
#include "tests/support/AnswerModal.h"
#include "tests/support/EditorFixture.h"
#include "ui/frmAbout.h"
#include "ui/widgets/AppFont.h"
#include "ui/widgets/LineWidget.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/QtToolkit.h"
#include "ui/widgets/TilePalette.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// One fixture serves every window test here: HelpPages, AboutBox and Lifetime are aliases of it,
// so googletest reports them as suites of their own while they share the same set-up and helpers.
// The helpers look windows and controls up by object name on each call and keep no pointers,
// because a move between pages closes one page and shows another.
class Windows : public EditorFixture {
public:
    // Public, unlike the helpers below, because Watch calls it through a plain Windows pointer,
    // and C++ does not let a derived test class reach protected members that way. It goes through
    // the editor object, which is why the Lifetime tests can still call it after editor->close():
    // closing must not destroy the editor.
    QWidget* Page(const char* name) { return PageNamed(editor->Windows(), name); }

protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
    }
    // Null when Form2 is not open or holds no such label. The lookup is repeated at each call, so
    // after the page has been left and opened again the result belongs to the new page.
    QLabel* PalettePicture() {
        QWidget* page = Page("Form2");
        return page ? page->findChild<QLabel*>("PalettePicture") : nullptr;
    }
    // Gives null both for a page that is not open and for a name the page lacks, so a test that
    // expects null must first know the page is there. The names say nothing of the action:
    // Command1 is "Close" on Form2 and Form4 but "Back" on Form3.
    QPushButton* Button(const char* page, const char* name) {
        QWidget* window = Page(page);
        return window ? window->findChild<QPushButton*>(name) : nullptr;
    }
    // The window must be open and hold a label of this name; both are used without a check, unlike
    // in Button().
    QString LabelText(QWidget* window, const char* name) { return window->findChild<QLabel*>(name)->text(); }
    // The list has a fixed order, Form2, Form3, Form4, whichever was opened first, so expected
    // lists must be written in that order. A page that is hidden but not yet deleted does not
    // count, which lets tests read the list right after a click, without Settle(). The About box
    // is left out.
    std::vector<QString> OpenPages() {
        std::vector<QString> open;
        for (const char* name : {"Form2", "Form3", "Form4"})
            if (Page(name) && Page(name)->isVisible()) open.push_back(name);
        return open;
    }
    // Processes deferred deletes, as the event loop does after a handler returns.
    static void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

using HelpPages = Windows;

// Each expected list holds a single page, so every step checks two things: the target has opened
// and the page it was reached from is gone.
TEST_F(HelpPages, NextNextBackBackWalksThePagesOneAtATime) {
    Menu("mnuHelpUse")->trigger();
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form2"});
    Click(Button("Form2", "Command2"));
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form3"});
    Click(Button("Form3", "Command3"));
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form4"});
    Click(Button("Form4", "Command2"));
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form3"});
    Click(Button("Form3", "Command1"));
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form2"});
    Click(Button("Form2", "Command1"));
    EXPECT_TRUE(OpenPages().empty());
    EXPECT_EQ(toolkit.ends, 0);  // the editor is still open
}

TEST_F(HelpPages, DuringAMoveTheTargetIsShownBeforeTheCurrentPageCloses) {
    Menu("mnuHelpUse")->trigger();
    // Once the click has returned, Form3 is visible whichever came first, so the order can only be
    // seen from within the close. An event filter runs before the page handles the event, and at
    // that moment Watch notes whether the target is already up. The flag starts as false, so a
    // page that never receives a close event fails the test too.
    struct Watch : QObject {
        Windows* test;
        bool targetShownAtClose = false;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Close)
                targetShownAtClose = test->Page("Form3") && test->Page("Form3")->isVisible();
            // False passes the event on; true would swallow the close and keep Form2 open.
            return false;
        }
    } watch;
    watch.test = this;
    Page("Form2")->installEventFilter(&watch);
    Click(Button("Form2", "Command2"));
    EXPECT_TRUE(watch.targetShownAtClose);
}

TEST_F(HelpPages, ButtonsOfEachPage) {
    Menu("mnuHelpUse")->trigger();
    EXPECT_EQ(Button("Form2", "Command1")->text(), "Close");
    EXPECT_EQ(Button("Form2", "Command2")->text(), "Next");
    EXPECT_EQ(Page("Form2")->findChildren<QPushButton*>(QString(), Qt::FindChildrenRecursively).size(), 2);
    EXPECT_NE(PalettePicture(), nullptr);
    Click(Button("Form2", "Command2"));
    EXPECT_EQ(Button("Form3", "Command1")->text(), "Back");
    EXPECT_EQ(Button("Form3", "Command2")->text(), "Close");
    EXPECT_EQ(Button("Form3", "Command3")->text(), "Next");
    Click(Button("Form3", "Command3"));
    EXPECT_EQ(Button("Form4", "Command1")->text(), "Close");
    EXPECT_EQ(Button("Form4", "Command2")->text(), "Back");
    // Form4 is the last page, so it has no "Next". The two checks above have shown that the page
    // is open, so null here means the button does not exist.
    EXPECT_EQ(Button("Form4", "Command3"), nullptr);
    for (QPushButton* button : Page("Form4")->findChildren<QPushButton*>()) EXPECT_FALSE(button->isDefault());
}

// The first page shows a picture of the palette in its start state, whatever the editor holds:
// not a palette to try. No Tab lands on it and no click changes it; a screen reader finds it once,
// as a picture of the palette, and no slot of it as a button beside the page's own two.
TEST_F(HelpPages, ThePalettePictureShowsTheStartAndTakesNoFocusNorClick) {
    // Brings the editor's palette away from its start in two ways, a disabled player slot and slot
    // 13 selected. A picture drawn from the editor's state would then differ from the expected
    // one.
    ChooseSlot(kPlayerSlot);
    ClickCell(4, 4);  // the editor's player slot is now disabled
    ChooseSlot(13);
    // The expected image comes from a separate palette widget in the default state with the
    // built-in pictures, never from the editor.
    TilePalette start(nullptr, Palette{});
    for (int slot = 0; slot < kSlotCount; ++slot) start.SetPicture(slot, BuiltInPicture(SlotInfo(slot).picture));
    // QImage's comparison also looks at the pixel format, so both sides are brought to the same
    // one; RGB32 leaves alpha out of it as well.
    const QImage expected = start.grab().toImage().convertToFormat(QImage::Format_RGB32);
    Menu("mnuHelpUse")->trigger();
    const auto shown = [this] { return PalettePicture()->pixmap().toImage().convertToFormat(QImage::Format_RGB32); };
    // Run on the page as first opened and again on a later one. An ASSERT inside a lambda returns
    // from the lambda only, so the test body goes on after it.
    const auto checkStart = [&] {
        ASSERT_NE(PalettePicture(), nullptr);
        for (QWidget* widget : Page("Form2")->findChildren<QWidget*>())
            EXPECT_EQ(dynamic_cast<TilePalette*>(widget), nullptr) << "a palette to try";
        EXPECT_EQ(shown(), expected);
        EXPECT_EQ(PalettePicture()->size(), start.size());
    };
    checkStart();

    QWidget* page = Page("Form2");
    // QApplication::focusWidget() names a widget only inside the active window, and the loop below
    // sends its keys there, so the page has to be active before the first Tab.
    QApplication::setActiveWindow(page);
    Button("Form2", "Command1")->setFocus();
    std::vector<QWidget*> reached;
    // Starting on Command1, four Tabs go twice round a ring of two buttons: Command2, Command1,
    // Command2, Command1. Any further stop, such as the picture, would shift the sequence.
    for (int tab = 0; tab < 4; ++tab) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, (std::vector<QWidget*>{Button("Form2", "Command2"), Button("Form2", "Command1"),
                                              Button("Form2", "Command2"), Button("Form2", "Command1")}));
    EXPECT_EQ(PalettePicture()->focusPolicy(), Qt::NoFocus);

    const QImage before = shown();
    for (const QPoint at : {QPoint(20, 20), QPoint(50, 100), QPoint(20, 300)}) {
        QTest::mouseClick(PalettePicture(), Qt::LeftButton, {}, at);
        QTest::mouseClick(PalettePicture(), Qt::RightButton, {}, at);
    }
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(editor->Palette().SelectedSlot(), 13) << "the editor's palette is not touched";
    EXPECT_FALSE(editor->Palette().Enabled(kPlayerSlot));

    // Every interface a screen reader can reach on the page, from the window down.
    std::vector<QAccessibleInterface*> all;
    // A depth-first walk with its own stack. QAccessible owns the interfaces it hands out, so
    // plain pointers are enough and nothing is freed here.
    std::vector<QAccessibleInterface*> next{QAccessible::queryAccessibleInterface(page)};
    while (!next.empty()) {
        QAccessibleInterface* item = next.back();
        next.pop_back();
        all.push_back(item);
        for (int child = 0; child < item->childCount(); ++child) next.push_back(item->child(child));
    }
    int pictures = 0;
    QStringList buttons;
    for (QAccessibleInterface* item : all) {
        const QString name = item->text(QAccessible::Name);
        if (item->role() == QAccessible::Button) buttons << name;
        // Any name that mentions the palette counts, in either case, so a second element
        // describing it would raise the count above one even under another role.
        if (name.contains(QLatin1String("palette"), Qt::CaseInsensitive)) {
            ++pictures;
            EXPECT_EQ(item->role(), QAccessible::Graphic) << name.toStdString();
            EXPECT_EQ(item->childCount(), 0);
            EXPECT_FALSE(item->state().focusable);
        }
    }
    EXPECT_EQ(pictures, 1) << "the palette's picture, once";
    // The stack hands children out last to first, so the names are sorted to keep the comparison
    // free of the walk's order.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Close", "Next"}));

    // Next and then Back closes the first Form2 and opens another; the picture must show the start
    // state again.
    Click(Button("Form2", "Command2"));
    Click(Button("Form3", "Command1"));
    checkStart();  // a fresh page
}

TEST_F(HelpPages, BoardCopyStaysPlainWhite) {
    Menu("mnuHelpUse")->trigger();
    Click(Button("Form2", "Command2"));
    // The editor's board is changed while the page is open, so a copy tied to the editor's grid
    // would show the new tile.
    ChooseSlot(2);
    ClickCell(5, 5);
    auto* copy = dynamic_cast<TileBoard*>(Page("Form3")->findChild<QWidget*>("Board"));
    ASSERT_NE(copy, nullptr);
    const LevelGrid before = editor->Grid();
    // The click goes to (5, 6) and not to (5, 5), which already holds slot 2's tile: if the click
    // did reach the editor, painting (5, 5) again would change nothing and go unnoticed.
    ClickCellOf(copy, {5, 6});  // takes the click to no effect
    EXPECT_EQ(editor->Grid(), before);
    for (int index = 0; index < copy->ItemCount(); ++index)
        EXPECT_EQ(Shown(copy->Picture(TileBoard::CellOf(index))), Plain(qRgb(255, 255, 255))) << index;
    EXPECT_EQ(Page("Form3")->findChild<QGroupBox*>("Frame2")->geometry(), QRect(8, 8, 449, 313));
}

TEST_F(HelpPages, HowToUseBesideAnOpenBoardPageThenBack) {
    Menu("mnuHelpUse")->trigger();
    Click(Button("Form2", "Command2"));
    Menu("mnuHelpUse")->trigger();
    EXPECT_EQ(OpenPages(), (std::vector<QString>{"Form2", "Form3"}));
    // QPointer becomes null when its widget is deleted. The checks after Back therefore show that
    // the Form2 already open was kept, and not destroyed and replaced by a new one.
    QPointer<QWidget> form2 = Page("Form2");
    Menu("mnuHelpUse")->trigger();  // no second copy
    EXPECT_EQ(Page("Form2"), form2.data());
    Click(Button("Form3", "Command1"));
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form2"});
    Settle();
    EXPECT_EQ(Page("Form2"), form2.data());
    EXPECT_TRUE(form2);
}

TEST_F(HelpPages, CloseBoxUnloadsOnlyThatPage) {
    Menu("mnuHelpUse")->trigger();
    Click(Button("Form2", "Command2"));
    Menu("mnuHelpUse")->trigger();
    QPointer<QWidget> form3 = Page("Form3");
    form3->close();
    // A widget given up with deleteLater() lives until its DeferredDelete event is handled. No
    // event loop runs between these lines, so the QPointer is tested only after Settle() has
    // delivered it.
    Settle();
    EXPECT_FALSE(form3);
    EXPECT_EQ(OpenPages(), std::vector<QString>{"Form2"});
    EXPECT_TRUE(editor->isVisible());
    // The editor still edits while a page is open.
    ChooseSlot(0);
    ClickCell(3, 3);
    EXPECT_EQ(editor->Grid().At(3, 3), kBall);
}

// Esc closes the page as its "Close" button does, from whichever control has the focus: the copy
// of the palette or of the board, which the page opens with, or a button.
TEST_F(HelpPages, EscClosesEachPageAsItsCloseButtonDoes) {
    // The path to each page from the menu: for Form4, Command2 leads from Form2 to Form3 and
    // Command3 from there to Form4. With the focus as the page opens and then on a button, that
    // makes six passes.
    const struct {
        const char* page;
        std::vector<const char*> reach;  // the buttons pressed from the editor's menu on
    } cases[] = {{"Form2", {}}, {"Form3", {"Command2"}}, {"Form4", {"Command2", "Command3"}}};
    for (const auto& c : cases) {
        for (const bool onAButton : {false, true}) {
            SCOPED_TRACE(std::string(c.page) + (onAButton ? ", a button focused" : ", as it opens"));
            Menu("mnuHelpUse")->trigger();
            const char* shown = "Form2";
            for (const char* next : c.reach) {
                Click(Button(shown, next));
                // Follows the page now on show, so that the next name in the path is looked up on
                // the right window.
                shown = shown == std::string("Form2") ? "Form3" : "Form4";
            }
            QPointer<QWidget> page = Page(c.page);
            ASSERT_TRUE(page);
            QWidget* target = onAButton ? page->findChildren<QPushButton*>().constFirst() : page->focusWidget();
            if (target == nullptr) target = page;  // a page whose first control is the menu bar's
            QApplication::setActiveWindow(page);   // as the window system makes the page just shown
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Escape);
            Settle();
            EXPECT_FALSE(page);
            EXPECT_EQ(OpenPages(), std::vector<QString>{});
            EXPECT_TRUE(editor->isVisible());
        }
    }
}

TEST_F(HelpPages, LayoutTextsAndArrows) {
    Menu("mnuHelpUse")->trigger();
    QWidget* form2 = Page("Form2");
    EXPECT_EQ(form2->windowTitle(), "How To Use");
    // The window flags hold the type and the hint bits together; the mask leaves the type, so the
    // equality does not depend on the hints.
    EXPECT_EQ(form2->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_FALSE(form2->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form2->parentWidget(), editor.get());
    EXPECT_EQ(form2->findChild<QWidget*>("client")->size(), QSize(433, 289));
    EXPECT_EQ(form2->findChild<QGroupBox*>("Frame1")->geometry(), QRect(8, 8, 73, 273));
    EXPECT_EQ(
        LabelText(form2, "Label1"),
        "This is what tiles you can use.  Using it is sorta like Paint in windows.  You click on a tool you want to "
        "use "
        "and you can draw stuff on a specified area.  Basicly you click a tile you want to use and then you click on "
        "the board to place that tile.");
    const auto* label = form2->findChild<QLabel*>("Label1");
    EXPECT_EQ(label->geometry().topLeft(), QPoint(96, 64));
    EXPECT_EQ(label->width(), 329);
    // Only a lower bound, while the width is exact: the box may grow to fit its wrapped text. The
    // loop below checks that it is high enough.
    EXPECT_GE(label->height(), 57);
    for (const QLabel* any : form2->findChildren<QLabel*>())
        EXPECT_GE(any->height(), any->heightForWidth(any->width()))
            << any->objectName().toStdString() << " cuts its text off";
    EXPECT_EQ(label->frameShape(), QFrame::Box);
    EXPECT_TRUE(label->wordWrap());
    const auto* tip = form2->findChild<LineWidget*>("Line1");
    EXPECT_EQ(tip->From(), QPoint(88, 40));
    EXPECT_EQ(tip->To(), QPoint(120, 40));
    EXPECT_EQ(Button("Form2", "Command2")->geometry(), QRect(376, 248, 49, 33));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // Centred with its frame (the exact check is in layout_test.cpp).
    const QPoint offCentre = form2->frameGeometry().center() - screenCentre;
    EXPECT_LE(std::abs(offCentre.x()), 4);
    EXPECT_LE(std::abs(offCentre.y()), 4);

    Click(Button("Form2", "Command2"));
    QWidget* form3 = Page("Form3");
    EXPECT_EQ(form3->findChild<QWidget*>("client")->size(), QSize(465, 409));
    // The page's own sentence first, then how a drag is cancelled and undone; the gestures in Label2.
    EXPECT_EQ(LabelText(form3, "Label1"),
              "This is the area where you place the tiles you want on the board.  A right-click or Esc cancels a "
              "rectangle or line.  Ctrl+Z undo, Ctrl+Y redo.  Tips list the keys.");
    EXPECT_EQ(LabelText(form3, "Label2"),
              "Drag to paint, Shift+drag for a rectangle, Ctrl+drag for a line, Ctrl+click to fill an area.  "
              "Right-click a cell to pick its tile, or to lift the player or exit.");
    EXPECT_EQ(form3->findChild<LineWidget*>("Line3")->From(), QPoint(88, 360));

    Click(Button("Form3", "Command3"));
    QWidget* form4 = Page("Form4");
    EXPECT_EQ(form4->findChild<QWidget*>("client")->size(), QSize(353, 233));
    QStringList titles;
    QList<bool> enabled;
    for (QAction* title : form4->findChild<QMenuBar*>()->actions()) {
        titles << title->text();
        enabled << title->isEnabled();
        // The bar on this page only illustrates the editor's: its titles open no menu, and the
        // first three are disabled.
        EXPECT_EQ(title->menu(), nullptr);
    }
    EXPECT_EQ(titles, (QStringList{"&New", "&Open", "&Save", "&Exit", "&Help"}));
    EXPECT_EQ(enabled, (QList<bool>{false, false, false, true, true}));
    EXPECT_EQ(form4->findChild<QAction*>("HelpInfo4")->text(), "&Exit");
    EXPECT_EQ(LabelText(form4, "Label1"), "Create a New Level.");
    EXPECT_EQ(LabelText(form4, "Label2"), "Open a Level for Editing.");
    EXPECT_EQ(LabelText(form4, "Label3"),
              "Save the Current Level being Editing.  To PSP, to Disk or to a File of its own.");
    EXPECT_EQ(LabelText(form4, "Label4"), "Quit the Program.");
    EXPECT_EQ(LabelText(form4, "Label5"), "Doesn't need an explanation.");
    EXPECT_EQ(form4->findChildren<LineWidget*>().size(), 16);
    EXPECT_EQ(form4->findChild<LineWidget*>("Line16")->From(), QPoint(200, 40));
}

// In the built-in font no label needs more room than its box, so none cuts its text off.
TEST_F(HelpPages, EveryLabelShowsAllItsTextInsideItsWindow) {
    // Takes a window by name, since each one exists only after the step that opens it. Labels
    // without word wrap are passed over, as their height does not follow from their width.
    const auto check = [this](const char* name) {
        QWidget* window = Page(name);
        ASSERT_TRUE(window) << name;
        const QWidget* client = window->findChild<QWidget*>("client");
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (!label->wordWrap()) continue;
            SCOPED_TRACE(std::string(name) + " " + label->objectName().toStdString());
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "text cut off";
            // QRect::bottom() is the last row inside the rectangle. In Form2's client, 289 pixels
            // high, the last row is 288, so a label may end there but not on 289.
            EXPECT_LE(label->geometry().bottom(), client->height() - 1) << "runs past the bottom";
        }
    };
    Menu("mnuHelpUse")->trigger();
    check("Form2");
    Click(Button("Form2", "Command2"));
    check("Form3");
    Click(Button("Form3", "Command3"));
    check("Form4");
    Menu("mnuAbout")->trigger();
    check("frmAbout");
}

// Each page opens with the focus on its first button, not on the palette or board it shows: the
// window gives the focus to that button when it becomes active.
TEST_F(HelpPages, EachPageOpensWithTheFocusOnItsFirstButton) {
    Menu("mnuHelpUse")->trigger();
    // QWidget::focusWidget() gives the control that holds the focus within its own window, even if
    // that window is not active, so no window needs activating here.
    EXPECT_EQ(Page("Form2")->focusWidget(), Button("Form2", "Command1"));  // Close
    Click(Button("Form2", "Command2"));
    EXPECT_EQ(Page("Form3")->focusWidget(), Button("Form3", "Command1"));  // Back
    Click(Button("Form3", "Command3"));
    // The first button is the first in the focus order, not the lowest number: on Form4 that is
    // Command2, although Command1 exists.
    EXPECT_EQ(Page("Form4")->focusWidget(), Button("Form4", "Command2"));  // Back
}

// A screen reader finds each window as a window named by its title: the editor and the help
// pages as frames, the About box as a dialog.
TEST_F(Windows, ScreenReadersFindEachWindowByItsTitle) {
    Menu("mnuAbout")->trigger();
    Menu("mnuHelpUse")->trigger();
    // The role tells a dialog from a frame, and the name must equal the window's title. The three
    // help pages share one title, so they are told apart by object name.
    const auto expectWindow = [](QWidget* window, QAccessible::Role role, const char* name) {
        ASSERT_NE(window, nullptr);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(window);
        EXPECT_EQ(read->role(), role) << name;
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), name);
    };
    expectWindow(editor.get(), QAccessible::Window, "KIVO alpha");
    expectWindow(Page("frmAbout"), QAccessible::Dialog, "About KIVO");
    expectWindow(Page("Form2"), QAccessible::Window, "How To Use");
    Click(Button("Form2", "Command2"));
    expectWindow(Page("Form3"), QAccessible::Window, "How To Use");
    Click(Button("Form3", "Command3"));
    expectWindow(Page("Form4"), QAccessible::Window, "How To Use");
}

using AboutBox = Windows;

TEST_F(AboutBox, LoadStepShowsTheToolkitsTitleAndVersion) {
    // Set after Start() has run in SetUp, so the box must ask the toolkit when it opens. The
    // middle part, 10, shows that the version's parts are written as whole numbers: {2, 10, 3}
    // becomes "2.10.3".
    toolkit.title = "Pellmar Editor";
    toolkit.version = {2, 10, 3};
    Menu("mnuAbout")->trigger();
    QWidget* about = Page("frmAbout");
    ASSERT_TRUE(about && about->isVisible());
    EXPECT_EQ(about->windowTitle(), "About Pellmar Editor");
    EXPECT_EQ(LabelText(about, "lblTitle"), "Pellmar Editor");
    EXPECT_EQ(LabelText(about, "lblVersion"), "Version 2.10.3");
}

TEST_F(AboutBox, TextsPlaceAndFocus) {
    Menu("mnuAbout")->trigger();
    QWidget* about = Page("frmAbout");
    // The title and version come from the toolkit: LoadStepShowsTheToolkitsTitleAndVersion.
    EXPECT_EQ(LabelText(about, "lblDescription"),
              "Alpha level creater for \"Pellmar for the psp\".  KIVO stands for Pellmar Level Creater.");
    EXPECT_EQ(Button("frmAbout", "cmdSysInfo")->text(), "&System Info...");
    EXPECT_EQ(Button("frmAbout", "cmdOK")->text(), "OK");
    EXPECT_EQ(about->focusWidget(), Button("frmAbout", "cmdOK"));
    EXPECT_EQ(about->findChild<QWidget*>("client")->size(), QSize(382, 237));
    // The box stands at a fixed offset from the screen's corner and is not centred like the help
    // pages. geometry() leaves the window frame out, so the offset is that of the contents.
    EXPECT_EQ(about->geometry().topLeft(), QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(156, 129));
    EXPECT_EQ(about->findChild<QLabel*>("picIcon")->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(AboutIcon().size(), QSize(32, 32));
    EXPECT_EQ(AboutIcon().colorCount(), 16);
    EXPECT_EQ(about->windowFlags() & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_FALSE(about->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    QList<int> widths;
    // Two lines carry the same object name, so findChildren collects both; their widths come in
    // the order the lines are found, 1 and then 2.
    for (const LineWidget* line : about->findChildren<LineWidget*>("Line1")) widths << line->Width();
    EXPECT_EQ(widths, (QList<int>{1, 2}));
}

TEST_F(AboutBox, SingleBoxClosedByOkEnterEscAndCloseBox) {
    // The two key closers send their key to the focused control, which is the OK button when the
    // box opens, as TextsPlaceAndFocus checks. Opening the box anew in each round restores that
    // focus.
    const std::function<void(QWidget*)> closers[] = {
        [this](QWidget*) { Click(Button("frmAbout", "cmdOK")); },
        [](QWidget* about) { QTest::keyClick(about->focusWidget(), Qt::Key_Return); },
        [](QWidget* about) { QTest::keyClick(about->focusWidget(), Qt::Key_Escape); },
        [](QWidget* about) { about->close(); },
    };
    for (std::size_t i = 0; i < std::size(closers); ++i) {
        SCOPED_TRACE(i);
        Menu("mnuAbout")->trigger();
        QPointer<QWidget> about = Page("frmAbout");
        // Choosing the menu item while the box is open must bring back the same box, not build a
        // second.
        Menu("mnuAbout")->trigger();
        EXPECT_EQ(Page("frmAbout"), about.data());
        closers[i](about);
        Settle();
        EXPECT_FALSE(about);
        EXPECT_EQ(Page("frmAbout"), nullptr);
    }
    Menu("mnuAbout")->trigger();
    EXPECT_EQ(LabelText(Page("frmAbout"), "lblVersion"), "Version 1.0.0");  // built afresh with the same texts
    EXPECT_TRUE(toolkit.boxes.empty());
}

TEST_F(AboutBox, SystemInfoUnavailableShowsOneMessageAndTheBoxStays) {
    Menu("mnuAbout")->trigger();
    Click(Button("frmAbout", "cmdSysInfo"));
    // Nothing was put in the registry in this test, so there is no tool to start. The box is
    // recorded without a title; for that case the real toolkit uses the application's, as the
    // message box test below shows.
    EXPECT_EQ(toolkit.boxes,
              (std::vector<Box>{{"msg", "System Information Is Unavailable At This Time", std::nullopt, ""}}));
    EXPECT_TRUE(Page("frmAbout")->isVisible());
    // Enter on the focused System Info button runs it again rather than closing the box.
    Button("frmAbout", "cmdSysInfo")->setFocus();
    QTest::keyClick(Button("frmAbout", "cmdSysInfo"), Qt::Key_Return);
    // The list keeps the first message, so two entries mean that Enter ran the button once more.
    EXPECT_EQ(toolkit.boxes.size(), 2u);
    EXPECT_TRUE(Page("frmAbout"));
}

TEST_F(AboutBox, SystemInfoStartsTheToolFromTheRegistry) {
    const std::string tool = "C:\\Program Files\\msinfo32.exe";
    // Registry string data carries its closing NUL, so the value is stored with one. The attempt
    // expected below has none: it must be cut off before the path is used.
    system.Put("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH", {kRegSz, tool + '\0'});
    system.startable = {tool};
    Menu("mnuAbout")->trigger();
    Click(Button("frmAbout", "cmdSysInfo"));
    EXPECT_EQ(system.startAttempts, std::vector<std::string>{tool});
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_TRUE(Page("frmAbout")->isVisible());
}

using Lifetime = Windows;

// Three windows are open when the editor closes, and only the close of the last may raise the
// count from 0 to 1. By default Qt's own last-window rule does not count tool windows, yet here
// Form3 alone must keep the program alive and its close must end it.
TEST_F(Lifetime, ClosingTheEditorLeavesOpenWindowsAndTheLastOneEndsTheProgram) {
    Menu("mnuAbout")->trigger();
    Menu("mnuHelpUse")->trigger();
    Click(Button("Form2", "Command2"));  // a tool window
    editor->close();
    EXPECT_EQ(toolkit.ends, 0);
    EXPECT_TRUE(Page("frmAbout")->isVisible());
    EXPECT_TRUE(Page("Form3")->isVisible());
    Page("frmAbout")->close();
    EXPECT_EQ(toolkit.ends, 0);
    Click(Button("Form3", "Command2"));  // the last window, a tool window
    EXPECT_EQ(toolkit.ends, 1);
}

TEST_F(Lifetime, ClosingTheEditorAloneEndsTheProgram) {
    editor->close();
    EXPECT_EQ(toolkit.ends, 1);
}

// With the editor closed, the page on show is the only window. If it closed before its target was
// shown, no window would be left for a moment and the program would end in the middle of the move;
// that is why the help pages show the target first.
TEST_F(Lifetime, MovingBetweenPagesAfterTheEditorClosedDoesNotEndIt) {
    Menu("mnuHelpUse")->trigger();
    editor->close();
    Click(Button("Form2", "Command2"));
    Click(Button("Form3", "Command3"));
    EXPECT_EQ(toolkit.ends, 0);
    Page("Form4")->close();
    EXPECT_EQ(toolkit.ends, 1);
}

TEST(QtToolkitBoxes, MessageBoxIsOkOnlyWithoutIconAndTheTitleFallsBackToTheApplications) {
    QtToolkit toolkit;
    EXPECT_EQ(toolkit.AppTitle(), "KIVO");
    EXPECT_EQ(toolkit.Version().major, 1);
    EXPECT_EQ(toolkit.Version().minor, 0);
    EXPECT_EQ(toolkit.Version().revision, 0);
    // One pass with a title and one without: an empty optional must give the application's title,
    // "KIVO".
    for (const std::optional<std::string>& title :
         {std::optional<std::string>("Save Error"), std::optional<std::string>()}) {
        // The answer has to be arranged before MsgBox is called, because that call returns only
        // when the box is closed. The click on OK at the end of the callback is what lets it
        // return.
        AnswerModal([title](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle().toStdString(), title.value_or("KIVO"));
            EXPECT_EQ(box->text(), "Something to say");
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            box->button(QMessageBox::Ok)->click();
        });
        toolkit.MsgBox("Something to say", title);
    }
}

TEST(QtToolkitBoxes, InputBoxGivesTheTypedTextOrNothingOnCancel) {
    QtToolkit toolkit;
    AnswerModal([](QWidget* widget) {
        auto* box = qobject_cast<QInputDialog*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "PSP Drive Letter Needed!");
        EXPECT_EQ(box->labelText(), "Please enter what Drive Letter the psp is.");
        EXPECT_EQ(box->textValue(), "the hint");
        // The leading space is deliberate test data: the typed text must come back as it is,
        // untrimmed.
        box->setTextValue(" e:");
        box->accept();
    });
    EXPECT_EQ(toolkit.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", "the hint"),
              " e:");
    // The box still holds "the hint" when it is rejected, so the empty result shows that Cancel
    // drops the text in the field.
    AnswerModal([](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); });
    EXPECT_EQ(toolkit.InputBox("prompt", "title", "the hint"), "");
}

TEST(QtToolkitBoxes, ProgramFolderIsTheExecutablesWithoutAFinalSeparator) {
    if (kNativePathStyle == PathStyle::Windows)
        GTEST_SKIP() << "/proc/self/exe is Linux's; program_windows_test checks the folder against the system's";
    // The fallback text turns a failed lookup into a readable mismatch in the next check.
    const std::string folder = QtToolkit().ProgramFolder().ValueOr("(none)");
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::canonical("/proc/self/exe").parent_path());
    EXPECT_FALSE(folder.ends_with("/"));
}

}  // namespace

// The option is added after a colon when the platform has none yet, and after a comma when it has:
// "windows:dpiawareness=1" becomes "windows:dpiawareness=1,fontengine=freetype". An engine already
// named is kept. "windowsx" guards against matching by prefix: the name must be exactly "windows",
// up to the colon if there is one.
TEST(BuiltInFontEngine, OnlyQtsWindowsPlatformGetsTheFreeTypeEngineAndAChosenEngineStays) {
    const std::pair<const char*, const char*> cases[] = {
        {"windows", "windows:fontengine=freetype"},
        {"windows:dpiawareness=1", "windows:dpiawareness=1,fontengine=freetype"},
        {"windows:fontengine=directwrite", "windows:fontengine=directwrite"},
        {"offscreen", "offscreen"},
        {"xcb", "xcb"},
        {"windowsx", "windowsx"},
    };
    for (const auto& [platform, expected] : cases)
        EXPECT_EQ(kivo::WithBuiltInFontEngine(platform), expected) << platform;
}
