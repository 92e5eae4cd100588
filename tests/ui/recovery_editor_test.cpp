// The editor window keeping its recovery file: when it writes while the clicks come, when the
// "Recovery Off" box opens, and the real toolkit's "Restore Level" box and list box answered from
// the keyboard.
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "app/Recovery.h"
#include "platform/NativePathStyle.h"
#include "tests/support/AnswerModal.h"
#include "tests/support/EditorFixture.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryRecovery.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Clicks and types into a real editor window and watches what it does with a recovery store held
// in memory. The window writes some time after a change, from the event loop, so the tests wait on
// the store's content and its count of writes, and use fixed waits to show that a box does not
// open. A failure put into the store makes the writes fail, and the fake toolkit records the boxes
// that follow. The later fixtures open the same window but put the real toolkit's boxes over it,
// with the answer arranged before the call that blocks on the box.
class KeptByTheWindow : public EditorFixture {
protected:
    MemoryRecovery recovery;

    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        editor->KeepRecovery(recovery);
        ChooseSlot(4);
    }
    // The "Recovery Off" boxes shown so far.
    std::size_t RecoveryOffBoxes() const {
        // Counts by kind and title, so other boxes the fake toolkit recorded, such as a question,
        // do not add to the number.
        return static_cast<std::size_t>(std::count_if(toolkit.boxes.begin(), toolkit.boxes.end(), [](const Box& box) {
            return box.kind == "msg" && box.title == std::optional<std::string>(kRecoveryOffTitle);
        }));
    }
    // A cell of its own for each click, so that every click changes the level.
    Cell NextCell() {
        // Columns run from 2 to 11 and rows from 1 to 16: click 0 gives {2, 1}, click 9 {11, 1},
        // click 10 {2, 2}. After 160 clicks the cells repeat, and a click might then change
        // nothing.
        const Cell cell{2 + clicks_ % 10, 1 + clicks_ / 10 % 16};
        ++clicks_;
        return cell;
    }
    void ClickNext() { ClickCellOf(editor->Board(), NextCell()); }

private:
    int clicks_ = 0;
};

// The write comes at most a short while after the first of a steady run of clicks, not only once
// they stop.
TEST_F(KeptByTheWindow, ASteadyRunOfClicksIsWrittenWhileItGoesOn) {
    QElapsedTimer clicking;
    clicking.start();
    // The clicks come about 100 ms apart. A delay longer than that, started afresh by each click,
    // would not run out in this loop, and the check after it would fail.
    while (clicking.elapsed() < 2000) {
        ClickNext();
        // The wait runs the event loop; without it no timer of the window could fire between the
        // clicks.
        QTest::qWait(100);
    }
    EXPECT_TRUE(recovery.own) << "no write in two seconds of clicks";
    for (int i = 0; i < 5; ++i) {
        ClickNext();
        QTest::qWait(100);
    }
    ASSERT_TRUE(QTest::qWaitFor([this] {
        // The store may still be empty, so it is tested before its text is read. The whole grid is
        // compared, which fails until the last of the five clicks is in the file.
        return recovery.own && ReadRecoveryText(*recovery.own, kNativePathStyle)->grid == editor->Grid();
    })) << "the last click written too";
}

TEST_F(KeptByTheWindow, UndoToTheSavedBoardRemovesTheFileAndRedoWritesItAgain) {
    ClickNext();
    ASSERT_TRUE(QTest::qWaitFor([this] { return recovery.own.has_value(); }));
    // A copy, because the undo below empties the store.
    const std::string written = *recovery.own;
    QTest::keyClick(editor.get(), Qt::Key_Z, Qt::ControlModifier);
    // Checked without a wait: the file has to be gone by the time the undo key has been handled,
    // while the redo below may write later.
    EXPECT_FALSE(recovery.own);
    QTest::keyClick(editor.get(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return recovery.own.has_value(); }));
    EXPECT_EQ(*recovery.own, written);
}

// The box waits until the held press is let go: it would take the stroke's release, or the
// rectangle's, for itself.
TEST_F(KeptByTheWindow, TheBoxOpensAfterAStrokeNotInItsMiddle) {
    recovery.writeFailure = Failure{"/state/kivo/level-1.recovery", "No space left on device"};
    TileBoard* board = editor->Board();
    const QPoint at = board->CellRect(NextCell()).center();
    QTest::mousePress(board, Qt::LeftButton, {}, at);
    // The count goes up for a write that fails too, so this waits for the failed attempt, made
    // while the button is still down.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recovery.writes > 0; }));
    // Time for a box to open wrongly; checking straight after the write could miss one that comes
    // a little later.
    QTest::qWait(400);
    EXPECT_EQ(RecoveryOffBoxes(), 0u) << "opened while the button is held";
    QTest::mouseRelease(board, Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([this] { return RecoveryOffBoxes() > 0; }));
    // Counts boxes of every kind, and stops the test before the first is read if there is not
    // exactly one.
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].prompt,
              "KIVO cannot keep a recovery copy of this level (/state/kivo/level-1.recovery: No space left on "
              "device); saving the level keeps the work.");
}

TEST_F(KeptByTheWindow, TheBoxOpensAfterARectangleNotInItsMiddle) {
    recovery.writeFailure = Failure{"/state/kivo", "the folder can be written by other users"};
    TileBoard* board = editor->Board();
    ClickNext();  // the change the write is for
    // A cell other than the one just clicked, {2, 1}. Press and release are both at this point, so
    // the rectangle covers one cell.
    const QPoint from = board->CellRect({8, 2}).center();
    QTest::mousePress(board, Qt::LeftButton, Qt::ShiftModifier, from);
    // The press itself need not change the level: the write awaited here is for the click before
    // it, and it falls due while the rectangle is held.
    ASSERT_TRUE(QTest::qWaitFor([this] { return recovery.writes > 0; }));
    QTest::qWait(400);
    EXPECT_EQ(RecoveryOffBoxes(), 0u) << "opened while the rectangle is dragged";
    QTest::mouseRelease(board, Qt::LeftButton, Qt::ShiftModifier, from);
    EXPECT_TRUE(QTest::qWaitFor([this] { return RecoveryOffBoxes() > 0; }));
}

// Once for each reason, however many writes fail for it.
TEST_F(KeptByTheWindow, TheBoxOpensOnceForEachReason) {
    const Failure full{"/state/kivo/level-1.recovery", "No space left on device"};
    recovery.writeFailure = full;
    for (int i = 0; i < 3; ++i) {
        // Taken before the click, so the wait is for a new attempt. Without a wait in each round
        // the three clicks could end in a single write, and one box would prove nothing.
        const int writes = recovery.writes;
        ClickNext();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recovery.writes > writes; }));
    }
    QTest::qWait(300);
    EXPECT_EQ(RecoveryOffBoxes(), 1u);
    // The path is the same and only the reason differs, which is enough for a second box.
    recovery.writeFailure = Failure{"/state/kivo/level-1.recovery", "Input/output error"};
    ClickNext();
    EXPECT_TRUE(QTest::qWaitFor([this] { return RecoveryOffBoxes() == 2; }));
    // Back to the first reason: a window that remembered only the latest one would open a third
    // box here.
    recovery.writeFailure = full;
    const int writes = recovery.writes;
    ClickNext();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovery.writes > writes; }));
    QTest::qWait(300);
    EXPECT_EQ(RecoveryOffBoxes(), 2u);
}

// A level brought back at start-up that cannot be kept says so at the first change, not before.
TEST_F(KeptByTheWindow, TheBoxWaitsForTheFirstChangeAfterStartUp) {
    MemoryFiles leftFiles;
    // A second level, used only to make the text of a recovery file that another editor could have
    // left.
    EditedLevel left({toolkit, leftFiles, reader, kNativePathStyle});
    left.Editor().Select(4);
    left.Editor().PlaceAt({3, 3});
    // Stored under another name than level-1, the one in the failure, so the window finds it as a
    // file left behind and not as its own.
    recovery.files["/state/kivo/level-7.recovery"] = MemoryRecovery::File{RecoveryText(left), 0};
    recovery.writeFailure = Failure{"/state/kivo/level-1.recovery", "No space left on device"};
    toolkit.askAnswers = {Answer::Yes};
    editor->OfferRecovery();
    // The level brought back counts as changed, although nobody has clicked yet in this window.
    ASSERT_TRUE(editor->Editor().Modified());
    QTest::qWait(900);
    EXPECT_EQ(RecoveryOffBoxes(), 0u) << "at start-up";
    // With writes failing, the old file is the only copy of the level outside the window, so it
    // has to stay.
    EXPECT_TRUE(recovery.files.contains("/state/kivo/level-7.recovery"));
    ClickNext();
    EXPECT_TRUE(QTest::qWaitFor([this] { return RecoveryOffBoxes() == 1; }));
}

// The real toolkit's question: Enter takes Yes, the default button; Esc and the close box answer
// neither Yes nor No.
class AskBox : public EditorFixture {
protected:
    // The real toolkit, beside the fake one that the fixture's editor uses; only the calls made on
    // this one open real boxes.
    QtToolkit boxes;
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        // Makes the editor the parent of the boxes, which the tests check on each box they answer.
        boxes.SetMainWindow(editor.get());
    }
    Answer AskAnswered(const std::function<void(QMessageBox*)>& answer) {
        // Arranged first, because Ask does not return until its box is closed. The answer can be
        // captured by reference, as it is used before Ask returns.
        AnswerModal([&answer](QWidget* box) {
            auto* question = qobject_cast<QMessageBox*>(box);
            if (question == nullptr) {
                ADD_FAILURE() << "not a message box";
                // Closing the unexpected box lets Ask return, so the test fails instead of
                // hanging.
                box->close();
                return;
            }
            answer(question);
        });
        return boxes.Ask("KIVO ended before this level was saved: a new level. Restore it?", kRestoreTitle);
    }
    static void Key(QMessageBox* box, Qt::Key key) {
        // A key goes to the widget with the focus, as from a real keyboard, but only if that
        // widget is inside the box; otherwise the box itself gets it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr && box->isAncestorOf(focus) ? focus : box, key);
    }
};

TEST_F(AskBox, TellsYesNoAndDismissedApart) {
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        Answer expected;
    } cases[] = {
        {"Enter", [](QMessageBox* box) { Key(box, Qt::Key_Return); }, Answer::Yes},
        {"Esc", [](QMessageBox* box) { Key(box, Qt::Key_Escape); }, Answer::Dismissed},
        {"the close box", [](QMessageBox* box) { box->close(); }, Answer::Dismissed},
        {"No", [](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, Answer::No},
        {"Yes", [](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, Answer::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled while the box is open and compared after it has closed. Only visible buttons are
        // taken, so a hidden one does not count as a third choice.
        std::vector<QString> shown;
        const Answer answer = AskAnswered([&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), QString(kRestoreTitle));
            EXPECT_EQ(box->parentWidget(), editor.get());
            EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
            for (QAbstractButton* button : box->buttons())
                if (button->isVisible()) shown.push_back(button->text());
            c.answer(box);
        });
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(shown, (std::vector<QString>{"&Yes", "&No"}));
    }
}

}  // namespace

// The real toolkit's list box, answered from the keyboard: it opens over the editor with the
// first row selected and the keyboard in the list; Enter restores the row selected, Delete removes
// those selected, Esc and the close box leave them all. Enter with two rows selected restores
// neither, and the box stays open.
class ListBoxAnswered : public AskBox {
protected:
    // The last name holds markup on purpose: a tooltip text that had been escaped or stripped
    // would differ from it.
    const std::vector<ListRow> rows{{"(no file)", "2026-12-21 21:15"},
                                    {"/levels/castle.x", "2026-12-21 12:30"},
                                    {"/levels/<b>cave</b>.x", "2026-12-21 09:05"}};
    static void Press(QWidget* box, const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys) {
        for (const auto& [key, modifiers] : keys) {
            // Looked up again for each key, since Tab moves the focus: the Space after two Tabs
            // has to reach the button and not the list.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus != nullptr && box->isAncestorOf(focus) ? focus : box, key, modifiers);
        }
    }
};

TEST_F(ListBoxAnswered, FromTheKeyboard) {
    using Keys = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { return std::pair(k, m); };
    // The expected numbers are row indexes, counted from the selected row 0: two Downs give 2, and
    // Shift+Down extends the selection to 0 and 1. From the list, two Tabs reach the second button
    // and three the last.
    const struct {
        const char* what;
        Keys keys;
        ListChoice expected;
    } cases[] = {
        {"Enter", {key(Qt::Key_Return)}, {ListChoice::Kind::Take, {0}}},
        {"Down, Down, Enter",
         {key(Qt::Key_Down), key(Qt::Key_Down), key(Qt::Key_Return)},
         {ListChoice::Kind::Take, {2}}},
        {"Delete", {key(Qt::Key_Delete)}, {ListChoice::Kind::Remove, {0}}},
        {"Shift+Down, Delete",
         {key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Delete)},
         {ListChoice::Kind::Remove, {0, 1}}},
        {"Shift+Down, Enter, then Esc",
         {key(Qt::Key_Down, Qt::ShiftModifier), key(Qt::Key_Return), key(Qt::Key_Escape)},
         {ListChoice::Kind::Dismissed, {}}},
        {"Esc", {key(Qt::Key_Escape)}, {ListChoice::Kind::Dismissed, {}}},
        {"Tab to the remove button, Space",
         {key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Space)},
         {ListChoice::Kind::Remove, {0}}},
        {"Tab to the leave button, Space",
         {key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Tab), key(Qt::Key_Space)},
         {ListChoice::Kind::Dismissed, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept outside the answer so that what was seen in the box can be checked once ListBox has
        // returned.
        QString focus, title, firstRow, tip;
        std::vector<QString> buttons;
        bool closedByKeys = false;
        AnswerModal([&](QWidget* box) {
            title = box->windowTitle();
            EXPECT_EQ(box->parentWidget(), editor.get());
            EXPECT_EQ(box->objectName(), "ListBox");
            // Read before any key is pressed, because the Tab cases move the focus away from the
            // list.
            if (QWidget* with = QApplication::focusWidget()) focus = with->objectName();
            auto* list = box->findChild<QTreeWidget*>("ListBoxRows");
            // If the list is missing or has another number of rows, both texts stay empty and the
            // checks after the box report it, with no null item followed.
            if (list != nullptr && list->topLevelItemCount() == 3) {
                firstRow = list->selectedItems().value(0) ? list->selectedItems()[0]->text(0) : QString();
                tip = list->topLevelItem(2)->toolTip(0);
            }
            for (QPushButton* button : box->findChildren<QPushButton*>()) buttons.push_back(button->text());
            Press(box, c.keys);
            // Tells a box closed by its keys from one that had to be closed below. Where Enter
            // comes before Esc, an Enter that closed the box would show as Take and not as
            // Dismissed.
            closedByKeys = !box->isVisible();
            if (!closedByKeys) box->close();  // so that the test goes on
        });
        // Blocks until the box is closed, so the answer above runs inside this call.
        const ListChoice choice = boxes.ListBox(kLeftBehindPrompt, kRestoreTitle, rows, kLeftBehindButtons);
        EXPECT_EQ(choice, c.expected);
        EXPECT_EQ(title, QString(kRestoreTitle));
        EXPECT_EQ(focus, "ListBoxRows") << "the keyboard in the list";
        EXPECT_EQ(firstRow, "(no file)");
        EXPECT_EQ(tip, "/levels/<b>cave</b>.x") << "the whole name, as it is";
        EXPECT_EQ(buttons, (std::vector<QString>{"&Restore", "Re&move", "&Leave All"}));
        EXPECT_TRUE(closedByKeys);
    }
}

// The close box leaves them all, as Esc does.
TEST_F(ListBoxAnswered, TheCloseBoxLeavesThemAll) {
    AnswerModal([](QWidget* box) { box->close(); });
    EXPECT_EQ(boxes.ListBox(kLeftBehindPrompt, kRestoreTitle, rows, kLeftBehindButtons), ListChoice{});
}
