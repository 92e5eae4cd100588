// The "Save Error" box of the real toolkit for odd answers: the reason and OK stay on screen, and
// the path is shown as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <functional>

#include "app/SaveCommands.h"
#include "platform/NativePathStyle.h"
#include "platform/SaveFileSystem.h"
#include "tests/support/AnswerModal.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/TempFolder.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

struct ShownError {
    QString text, details;
    // AutoText and false are values the test rejects, so if the handler never reaches the error
    // box, the test fails instead of passing on defaults.
    Qt::TextFormat format = Qt::AutoText;
    bool onScreen = false;
};

// Runs Save to PSP with the answer through the real boxes and file system, and reports the
// "Save Error" box as it stood.
ShownError SaveErrorFor(const QString& answer) {
    ShownError shown;
    // The handlers nest in the order the boxes come: the path prompt, a note, then the error box.
    // Each sets up the next before it closes its own box, and all of it precedes SaveToPsp, which
    // opens them. They write to shown by reference, so it must outlive that call.
    AnswerModal([&](QWidget* input) {
        AnswerModal([&](QWidget* note) {
            AnswerModal([&](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (box == nullptr) return ADD_FAILURE() << "no message box";
                EXPECT_EQ(box->windowTitle(), "Save Error");
                const QRect screen = box->screen()->availableGeometry();
                QAbstractButton* ok = box->button(QMessageBox::Ok);
                const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
                // Everything is copied before OK is clicked, since the box closes then. The label
                // and button are mapped to global coordinates because their own positions are
                // relative to their parent.
                shown = {box->text(), box->detailedText(), label->textFormat(),
                         screen.contains(box->frameGeometry()) && ok != nullptr &&
                             screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())) &&
                             screen.contains(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()))};
                ok->click();
            });
            qobject_cast<QMessageBox*>(note)->button(QMessageBox::Ok)->click();
        });
        auto* box = qobject_cast<QInputDialog*>(input);
        box->setTextValue(answer);
        box->accept();
    });
    QtToolkit toolkit;
    SaveFileSystem files;
    SaveToPsp(LevelGrid{}, toolkit, files, PathStyle::Posix);
    return shown;
}

TEST(SaveErrorBox, ShowsTheReasonAndOkOnScreenForAnyAnswer) {
    TempFolder folder;
    const QString mount = QString::fromStdString(folder.Str());
    const QString tail = "/PSP/Game/luaplayer/Applications/pellmar/levels/lvl5/lvl.x";
    const QString start = "The level could not be saved to \"";
    struct Case {
        const char* name;
        QString answer;
        // Whether the box's text abbreviates the path, leaving the whole of it to the details.
        bool shortened;
        QString reason;  // on POSIX systems; Windows' words are its own (save_file_system_windows_test)
    };
    // The NUL sits right after the temp folder's path, so a path cut there would name that folder
    // and lose the rest.
    const Case cases[] = {
        {"over-long", mount + "/" + QString(20000, 'x'), true, std::strerror(ENAMETOOLONG)},
        {"NUL", mount + QChar(0) + "x", false, "A path cannot hold a NUL character"},
        {"markup", mount + "/<b>stick</b>", false, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ShownError shown = SaveErrorFor(c.answer);
        EXPECT_TRUE(shown.onScreen);
        // text() returns the string as it was set, tags included, so only the format tells whether
        // <b> is drawn as typed or turned into bold.
        EXPECT_EQ(shown.format, Qt::PlainText) << "the path is shown as typed";
        const QString path = c.answer + tail;
        const QString reasonAt = "lvl.x\": ";
        // The reason is what follows the path's end: from "…/lvl5/lvl.x": No such file" this
        // leaves "No such file". It works for a shortened path too, as long as its end is kept.
        const QString reason = shown.text.mid(shown.text.lastIndexOf(reasonAt) + reasonAt.size());
        if (kNativePathStyle == PathStyle::Posix) {
            EXPECT_EQ(reason, c.reason);
        } else {
            EXPECT_GT(reason.size(), 5) << "no reason";
        }
        if (c.shortened) {
            // The answer alone has over 20000 characters, so under 400 proves the path was cut,
            // while its start must still be readable.
            EXPECT_LT(shown.text.size(), 400);
            EXPECT_TRUE(shown.text.startsWith(start + mount + "/xxx"));
            EXPECT_TRUE(shown.details.startsWith(start + path + "\": "));
        } else {
            EXPECT_TRUE(shown.text.startsWith(start + path + "\": "));
            EXPECT_EQ(shown.details, "");
        }
    }
}

}  // namespace
