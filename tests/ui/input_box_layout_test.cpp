// The PSP drive question as the real toolkit shows it: its title whole in the title bar, beside
// the frame's icon and buttons, and its prompt whole on one line.
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>

#include "tests/support/AnswerModal.h"
#include "tests/support/SaveBoxes.h"
#include "ui/widgets/QtToolkit.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

TEST(DriveQuestion, TitleAndPromptShowWhole) {
    QtToolkit toolkit;
    bool answered = false;
    AnswerModal([&answered](QWidget* widget) {
        answered = true;
        auto* box = qobject_cast<QInputDialog*>(widget);
        ASSERT_NE(box, nullptr);
        const QString title = QString::fromStdString(*kDriveQuestion.title);
        ASSERT_EQ(box->windowTitle(), title);
        // The title bar of Windows 10 and 11 at 96 DPI: a 16-pixel icon with 8 pixels on either
        // side, the close box 46 pixels wide, and the frame 8 pixels on either side. Scaled
        // screens scale all of these as they scale the box.
        constexpr int kWindowsTitleBarChrome = 8 + 16 + 8 + 46 + 2 * 8;
        for (const bool bold : {false, true}) {
            QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
            font.setBold(bold);
            EXPECT_GE(box->width(), QFontMetrics(font).horizontalAdvance(title) + kWindowsTitleBarChrome)
                << font.toString().toStdString();
        }
        // An X11 window manager's title bar, which a program under Wine sees nothing of: the title
        // in 12 points bold, an icon and a button on the left and a close box on the right, each
        // 20 pixels, 8 pixels beside each.
        QFont x11 = QFontDatabase::systemFont(QFontDatabase::TitleFont);
        x11.setPointSize(12);
        x11.setBold(true);
        EXPECT_GE(box->width(), QFontMetrics(x11).horizontalAdvance(title) + 3 * 20 + 4 * 8);
        const QLabel* prompt = box->findChild<QLabel*>();
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->text().toStdString(), kDriveQuestion.prompt);
        EXPECT_GE(prompt->contentsRect().width(), prompt->fontMetrics().horizontalAdvance(prompt->text()));
        EXPECT_LE(prompt->height(), 2 * prompt->fontMetrics().height() - 1);  // one line
        EXPECT_GE(box->rect().width(), prompt->geometry().right());
        box->reject();
    });
    toolkit.InputBox(kDriveQuestion.prompt, *kDriveQuestion.title, kDriveQuestion.defaultText);
    EXPECT_TRUE(answered);
}

}  // namespace
