// Start-up as a whole process, for the benchmark: the editor exactly as the program starts it, or
// one of its floors, each shown and quit once its window has been painted for the first time:
//   --editor      the editor, as the program starts it: the built-in font, the window icon, the
//                 application's name and version, the toolkit's main window
//   --menu-floor  an empty main window of the editor's size with the same menu bar (the five titles,
//                 the Save and Help menus with their items), in plain Qt: what any window with text
//                 and a menu costs, font set-up included
//   --floor       an empty main window of the same size, with no text at all
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>
#include <cstring>

#include "generated/kivo_version.h"
#include "platform/NativeSystem.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/Form1.h"
#include "ui/frmAbout.h"
#include "ui/widgets/AppFont.h"
#include "ui/widgets/QtToolkit.h"

namespace {

constexpr QSize kClient(545, 329);

// Quits once the window has had its first paint, when its event loop is next idle.
class QuitAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    bool painted_ = false;
};

std::unique_ptr<QWidget> MenuFloor() {
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget;
    client->setFixedSize(kClient);
    window->setCentralWidget(client);
    QMenuBar* bar = window->menuBar();
    bar->addAction(QStringLiteral("&New"))->setEnabled(false);
    bar->addAction(QStringLiteral("&Open"))->setEnabled(false);
    QMenu* save = bar->addMenu(QStringLiteral("&Save"));
    save->addAction(QStringLiteral("Save to &PSP"));
    save->addAction(QStringLiteral("Save to &Disk"));
    bar->addAction(QStringLiteral("&Exit"));
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("&About"));
    help->addAction(QStringLiteral("How To &Use"));
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "--editor";
    QApplication app(argc, argv);
    kivo::QtToolkit toolkit;
    kivo::SaveFileSystem files;
    kivo::SmallFileReader reader;
    const auto system = kivo::MakeNativeSystemServices();
    std::unique_ptr<QWidget> window;
    if (std::strcmp(mode, "--floor") == 0) {
        window = std::make_unique<QMainWindow>();
        window->setFixedSize(kClient + QSize(0, 22));
    } else if (std::strcmp(mode, "--menu-floor") == 0) {
        window = MenuFloor();
    } else {
        // What main() does before its window shows.
        kivo::UseBuiltInFont();
        QApplication::setWindowIcon(kivo::ProgramIcon());
        QApplication::setApplicationName(KIVO_TITLE);
        QApplication::setApplicationVersion(
            QStringLiteral("%1.%2.%3").arg(KIVO_VERSION_MAJOR).arg(KIVO_VERSION_MINOR).arg(KIVO_VERSION_PATCH));
        QApplication::setQuitOnLastWindowClosed(false);
        auto editor = std::make_unique<kivo::Form1>(toolkit, files, reader, *system);
        toolkit.SetMainWindow(editor.get());
        window = std::move(editor);
    }
    QuitAfterFirstPaint quit;
    window->installEventFilter(&quit);
    window->show();
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);  // should no paint ever come
    return app.exec();
}
