// Start-up as a whole process, for the benchmark: the editor exactly as the program starts it, or
// one of its floors, each shown and ended once its window has been painted for the first time and
// its event loop is next idle:
//   --editor      the program's own start (RunEditor, what main() runs): the toolkit started with
//                 its messages held (the platform and display checks, made should it fail), the font
//                 engine and the built-in font, the window icon, the application's name and version,
//                 the recovery folder and the memory sticks, the levels left behind offered (their
//                 first box opened)
//   --menu-floor  an empty main window of the editor's size with the same menu bar (the five titles,
//                 the Save and Help menus with their items), in plain Qt: what any window with text
//                 and a menu costs, font set-up included
//   --floor       an empty main window of the same size, with no text at all
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/MenuWindow.h"
#include "ui/StartEditor.h"

namespace {

// Ends the process once the window has had its first paint, when the event loop that painted it
// is next idle: the editor's may be a box's, the first question of a start that finds levels
// left behind, so the end does not wait for any loop to return. Both sides end alike.
class EndAfterFirstPaint final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, [] { End(); });
        }
        return false;
    }
    static void End() {
        std::fflush(nullptr);
        std::_Exit(0);
    }

private:
    bool painted_ = false;
};

// Should no paint ever come.
void EndLater() {
    QTimer::singleShot(5000, [] {
        std::fputs("kivo_startup: no paint within 5 s\n", stderr);
        std::fflush(nullptr);
        std::_Exit(1);
    });
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "--editor";
    EndAfterFirstPaint end;
    if (std::strcmp(mode, "--editor") == 0)
        return kivo::RunEditor(argv, kivo::CommandLine{}, [&end](QWidget& editor) {
            editor.installEventFilter(&end);
            EndLater();
        });
    QApplication app(argc, argv);
    std::unique_ptr<QWidget> window;
    if (std::strcmp(mode, "--floor") == 0) {
        window = std::make_unique<QMainWindow>();
        window->setFixedSize(kEditorClient + QSize(0, 22));
    } else {
        window = MenuWindow();
    }
    window->installEventFilter(&end);
    window->show();
    EndLater();
    return app.exec();
}
