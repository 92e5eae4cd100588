// Start-up as a whole process, for the benchmark: the editor exactly as the program starts it,
// or (with --floor) an empty main window of the same size; each quits once its event loop is idle.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <cstring>

#include "AppFont.h"
#include "FileRead.h"
#include "Form1.h"
#include "LevelFile.h"
#include "NativeSystem.h"
#include "QtToolkit.h"

int main(int argc, char** argv) {
    const bool floor = argc > 1 && std::strcmp(argv[1], "--floor") == 0;
    QApplication app(argc, argv);
    if (!floor) kivo::UseBuiltInFont();
    kivo::QtToolkit toolkit;
    kivo::SaveFileSystem files;
    kivo::SmallFileReader reader;
    const auto system = kivo::MakeNativeSystemServices();
    std::unique_ptr<QWidget> window;
    if (floor) {
        window = std::make_unique<QMainWindow>();
        window->setFixedSize(545, 329 + 22);
    } else {
        window = std::make_unique<kivo::Form1>(toolkit, files, reader, *system);
    }
    window->show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return app.exec();
}
