// The menu-bar window as a program of its own, built against Qt alone: the floor that the
// first-flush probe starts beside the editor, as a user would start either.
#include <QApplication>

#include "bench/MenuWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const std::unique_ptr<QMainWindow> window = MenuWindow();
    window->show();
    return app.exec();
}
