// Preloaded into the real program by its tests (LD_PRELOAD): it closes each message box it meets,
// printing it to standard output (title, then text); once the program's event loop runs, it prints the window's title
// as shown ("window: " and the title), chooses Save ▸ Save to Disk, prints "saved" and ends the program the ordinary
// way. The program itself is unchanged.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace {

void PrintAndClose() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        std::printf("%s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    }
}

// Boxes opened at start-up, before the program's event loop runs, are met too: their own loops
// run these timers. A timer does not fire again while its handler runs, so the boxes that the
// save opens are closed by the other one.
// Ends the program's own event loop: asked again until it is the one running, since the save may
// come while a box of start-up is still returning from its loop.
void EndProgram(int code) {
    auto* end = new QTimer(qApp);
    QObject::connect(end, &QTimer::timeout, [code] { QCoreApplication::exit(code); });
    end->start(10);
}

void SaveOnceShown() {
    auto* boxes = new QTimer(qApp);
    QObject::connect(boxes, &QTimer::timeout, &PrintAndClose);
    boxes->start(10);
    auto* save = new QTimer(qApp);
    QObject::connect(save, &QTimer::timeout, [save] {
        if (QApplication::activeModalWidget()) return;
        save->stop();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* command = window->findChild<QAction*>("mnuSave2"); command && window->isVisible()) {
                std::printf("window: %s\n", qPrintable(window->windowHandle()->title()));
                command->trigger();  // returns once the boxes it opened are closed
                std::printf("saved\n");
                std::fflush(stdout);
                EndProgram(0);
                return;
            }
        std::printf("no Save to Disk\n");
        EndProgram(1);
    });
    save->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(SaveOnceShown)
