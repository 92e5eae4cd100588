// Where the real toolkit's boxes open: each belongs to the active window of the program, or else
// to the editor, so it stays above that window, has no task-bar entry and opens centred on it.
// The help pages and the About box belong to the editor too, so a click on the editor leaves them
// above it.
#include <QDialog>
#include <QTest>
#include <QWindow>

#include "tests/support/AnswerModal.h"
#include "tests/support/EditorFixture.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

class BoxOwner : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        boxes.SetMainWindow(editor.get());
    }
    // Opens each kind of box, with the owner active first unless none is to be, and checks whose it is.
    void ExpectBoxesOwnedBy(QWidget* owner, bool activate = true) {
        SCOPED_TRACE(owner->objectName().toStdString());
        const std::function<void()> open[] = {
            [this] { boxes.MsgBox("Error! You did not specify the drive letter of the psp.", "Save Error"); },
            [this] {
                boxes.InputBox("Please enter what Drive Letter the psp is.", "PSP Drive Letter Needed!", "hint");
            },
            [this] { boxes.YesNoBox("Discard the changes?", std::nullopt); },
            [this] { boxes.OpenFileBox(folder.Str()); },
        };
        for (const auto& box : open) {
            if (activate) {
                owner->activateWindow();
                // Not qWaitForWindowActive: Qt counts a window owned by an active one as active.
                ASSERT_TRUE(QTest::qWaitFor([owner] { return QApplication::activeWindow() == owner; }));
            } else {
                QApplication::setActiveWindow(nullptr);
            }
            bool answered = false;
            AnswerModal([owner, &answered](QWidget* box) {
                answered = true;
                EXPECT_EQ(box->parentWidget(), owner);
                EXPECT_TRUE(box->isWindow());
                ASSERT_TRUE(box->windowHandle());
                EXPECT_EQ(box->windowHandle()->transientParent(), owner->windowHandle());
                const QPoint off = box->frameGeometry().center() - owner->frameGeometry().center();
                EXPECT_LE(std::abs(off.x()), 2) << off.x();
                EXPECT_LE(std::abs(off.y()), 2) << off.y();
                qobject_cast<QDialog*>(box)->reject();
            });
            box();
            EXPECT_TRUE(answered);
        }
    }
    QtToolkit boxes;
};

TEST_F(BoxOwner, TheBoxesBelongToTheActiveWindowOrElseToTheEditor) {
    editor->Windows().Show(WindowName::frmAbout);
    QWidget* about = editor->Windows().Find(WindowName::frmAbout);
    ExpectBoxesOwnedBy(about);  // the System Info note
    ExpectBoxesOwnedBy(editor.get());
    ExpectBoxesOwnedBy(editor.get(), false);
}

TEST_F(BoxOwner, TheHelpPagesAndTheAboutBoxBelongToTheEditor) {
    for (const WindowName name : {WindowName::Form2, WindowName::Form3, WindowName::Form4, WindowName::frmAbout}) {
        SCOPED_TRACE(ObjectNameOf(name).toStdString());
        editor->Windows().Show(name);
        QWidget* window = editor->Windows().Find(name);
        ASSERT_TRUE(window && QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(window->isWindow());
        EXPECT_EQ(window->parentWidget(), editor.get());
        ASSERT_TRUE(window->windowHandle());
        EXPECT_EQ(window->windowHandle()->transientParent(), editor->windowHandle());
        editor->Windows().Unload(name);
    }
}

}  // namespace
