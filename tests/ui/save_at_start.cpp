// Preloaded into the real program by its tests (LD_PRELOAD): once the editor window is up, it
// chooses Save ▸ Save to Disk, prints each message box it meets to standard output (title, then
// text) and closes it, then ends the program the ordinary way. The program itself is unchanged.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

void PrintAndClose() {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        std::printf("%s\n%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stdout);
        box->button(QMessageBox::Ok)->click();
    }
}

void SaveOnceShown() {
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* save = window->findChild<QAction*>("mnuSave2")) {
                auto* boxes = new QTimer(qApp);
                QObject::connect(boxes, &QTimer::timeout, &PrintAndClose);
                boxes->start(10);
                save->trigger();  // returns once the boxes it opened are closed
                std::printf("saved\n");
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
        std::printf("no Save to Disk\n");
        QCoreApplication::exit(1);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(SaveOnceShown)
