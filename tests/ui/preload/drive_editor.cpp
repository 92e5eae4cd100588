// Preloaded into the real program by its tests (LD_PRELOAD), a user at the keyboard: it answers
// each Yes/No box it meets from KIVO_DRIVE_ANSWERS ("yes,no", No once they run out; "esc" and
// "enter" press that key, "close" closes the box as its close box does) and closes each message
// box, printing the box ("box: ", its title, " | ", its text), answers the list box (AnswerList),
// Esc once the answers run out, and confirms each input box, printing it ("input: ", its title,
// " | ", the text in it), with the text of KIVO_DRIVE_INPUT typed in place of that when it is set,
// else as it stands. Once the program's event loop
// runs, it prints the window's title as shown ("window: " and the title) and takes the steps of
// KIVO_DRIVE_STEPS in turn: "slot:N" presses the palette's Nth slot as a screen reader finds them
// (in reading order, from 0), "cell:R,C" the board's cell, "save" chooses Save ▸ Save to Disk,
// "psp" Save ▸ Save to PSP, "ctrl+s" presses Ctrl+S, "exit" the menu's Exit, "wait:MS" lets the
// program run that many milliseconds, "await" until the file KIVO_DRIVE_AWAIT names exists (as
// another program's signal), "activate" gives another window the activation and then the editor
// again, as a user going to another program and back does, and "title" prints the window's title
// again; then it prints "done". Without an "exit" the program then runs on until it is ended from
// outside. The program itself is unchanged.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

QStringList Listed(const char* variable, QChar separator) {
    return QString::fromLocal8Bit(qgetenv(variable)).split(separator, Qt::SkipEmptyParts);
}

void Print(const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// The boxes answered whose loops may still run: the driver waits until they are gone, since a
// step taken inside a box's loop after the box has closed would end that loop, not the program's.
int gBoxesAlive = 0;

// The list box, answered from the keyboard as a user does, the keys going to the widget with the
// focus: "esc", "enter", "close", "delete" press that key or close the box; "row:N" presses Down N
// times, then Enter; "rows:N" presses Shift+Down N times, then Delete. Printed as "list: ", its
// title, " | ", the number of rows, " rows, first " and the first row's two columns, then the name
// of the widget with the focus, "(none)" when the focus is outside the box.
void AnswerList(QDialog* box, const QString& answer) {
    auto* list = box->findChild<QTreeWidget*>("ListBoxRows");
    if (list == nullptr) return;
    QWidget* focus = QApplication::focusWidget();
    const bool inBox = focus != nullptr && box->isAncestorOf(focus);
    const QTreeWidgetItem* first = list->topLevelItem(0);
    Print("list: " + box->windowTitle() + " | " + QString::number(list->topLevelItemCount()) + " rows, first " +
          (first ? first->text(0) + " " + first->text(1) : QStringLiteral("none")) + ", focus " +
          (inBox ? focus->objectName() : QStringLiteral("(none)")));
    ++gBoxesAlive;
    QObject::connect(box, &QObject::destroyed, [] { --gBoxesAlive; });
    QWidget* target = inBox ? focus : list;
    const auto press = [target](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(target, &up);
    };
    if (answer == u"close") {
        box->close();
    } else if (answer.startsWith(u"row:")) {
        for (int i = 0; i < answer.mid(4).toInt(); ++i) press(Qt::Key_Down);
        press(Qt::Key_Return);
    } else if (answer.startsWith(u"rows:")) {
        for (int i = 0; i < answer.mid(5).toInt(); ++i) press(Qt::Key_Down, Qt::ShiftModifier);
        press(Qt::Key_Delete);
    } else {
        press(answer == u"enter" ? Qt::Key_Return : answer == u"delete" ? Qt::Key_Delete : Qt::Key_Escape);
    }
}

void AnswerBox() {
    static QStringList answers = Listed("KIVO_DRIVE_ANSWERS", u',');
    if (auto* list = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        list && list->isVisible() && list->objectName() == u"ListBox") {
        // Answered once the window system has made it the active window, as a user sees it, or
        // after a second without.
        static int waits = 0;
        if (QApplication::activeWindow() != list && ++waits < 100) return;
        waits = 0;
        AnswerList(list, answers.isEmpty() ? QStringLiteral("esc") : answers.takeFirst());
        return;
    }
    if (auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()); input && input->isVisible()) {
        Print("input: " + input->windowTitle() + " | " + input->textValue());
        if (qEnvironmentVariableIsSet("KIVO_DRIVE_INPUT"))
            input->setTextValue(qEnvironmentVariable("KIVO_DRIVE_INPUT"));
        ++gBoxesAlive;
        QObject::connect(input, &QObject::destroyed, [] { --gBoxesAlive; });
        input->accept();
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    Print("box: " + box->windowTitle() + " | " + box->text());
    ++gBoxesAlive;
    QObject::connect(box, &QObject::destroyed, [] { --gBoxesAlive; });
    if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
        return;
    }
    const QString answer = answers.isEmpty() ? QStringLiteral("no") : answers.takeFirst();
    if (answer == u"close") {
        box->close();  // as the title bar's close box closes it
    } else if (answer == u"esc" || answer == u"enter") {
        // To the widget with the focus, as a key from the keyboard goes.
        QKeyEvent key(QEvent::KeyPress, answer == u"esc" ? Qt::Key_Escape : Qt::Key_Return, Qt::NoModifier);
        QWidget* focus = QApplication::focusWidget();
        QApplication::sendEvent(focus != nullptr && box->isAncestorOf(focus) ? focus : box, &key);
    } else {
        box->button(answer == u"yes" ? QMessageBox::Yes : QMessageBox::No)->click();
    }
}

QWidget* Editor() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"Form1" && window->isVisible()) return window;
    return nullptr;
}

// An item of the board or the palette pressed as a screen reader presses it: as Space would.
void Press(QWidget* editor, const char* name, int index) {
    auto* grid = editor->findChild<QWidget*>(name);
    QAccessibleInterface* item = grid ? QAccessible::queryAccessibleInterface(grid)->child(index) : nullptr;
    if (item == nullptr || item->actionInterface() == nullptr) {
        Print(QStringLiteral("no %1 item %2").arg(name).arg(index));
        return;
    }
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Lets the program run until the condition holds, for at most the time given; whether it holds.
bool RunUntil(const std::function<bool()>& condition, int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired()) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return condition();
}

void Reactivate(QWidget* editor) {
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    const bool away = RunUntil([&] { return QApplication::activeWindow() == &other; }, 2000);
    other.hide();
    editor->activateWindow();
    if (!away || !RunUntil([editor] { return QApplication::activeWindow() == editor; }, 2000))
        Print(QStringLiteral("the activation did not move"));
}

void Step(QWidget* editor, const QString& step) {
    if (step.startsWith(u"slot:")) {
        Press(editor, "Tile", step.mid(5).toInt());
    } else if (step.startsWith(u"cell:")) {
        const QStringList place = step.mid(5).split(u',');
        Press(editor, "Board", (place.value(0).toInt() - 1) * 18 + place.value(1).toInt());
    } else if (step.startsWith(u"wait:")) {
        QEventLoop loop;
        QTimer::singleShot(step.mid(5).toInt(), &loop, &QEventLoop::quit);
        loop.exec();
    } else if (step == u"save" || step == u"psp" || step == u"exit") {
        editor->findChild<QAction*>(step == u"save" ? "mnuSave2" : step == u"psp" ? "mnuSave" : "mnuExit")->trigger();
    } else if (step == u"ctrl+s") {
        // A window's shortcut reaches it only while it is the active window, which a box that
        // just closed may not have given back yet.
        editor->activateWindow();
        if (!RunUntil([editor] { return QApplication::activeWindow() == editor; }, 2000))
            Print(QStringLiteral("the editor is not active for ctrl+s"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
    } else if (step == u"await") {
        const std::filesystem::path signal(qgetenv("KIVO_DRIVE_AWAIT").toStdString());
        if (!RunUntil([&] { return std::filesystem::exists(signal); }, 60000)) Print(QStringLiteral("await gave up"));
    } else if (step == u"activate") {
        Reactivate(editor);
    } else if (step == u"title") {
        Print("window: " + editor->windowHandle()->title());
    } else {
        Print("unknown step " + step);
    }
}

void DriveOnceShown() {
    auto* boxes = new QTimer(qApp);
    QObject::connect(boxes, &QTimer::timeout, &AnswerBox);
    boxes->start(10);
    auto* drive = new QTimer(qApp);
    QObject::connect(drive, &QTimer::timeout, [drive] {
        QWidget* editor = Editor();
        if (QApplication::activeModalWidget() || gBoxesAlive > 0 || editor == nullptr) return;
        drive->stop();
        Print("window: " + editor->windowHandle()->title());
        for (const QString& step : Listed("KIVO_DRIVE_STEPS", u' ')) Step(editor, step);
        Print("done");
    });
    drive->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(DriveOnceShown)
