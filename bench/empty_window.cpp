// The floor of the start-up benchmark on Windows: an empty main window of the editor's size, built
// against the same Qt as kivo.exe and started from the same folder.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setFixedSize(545, 329 + 22);
    window.show();
    return app.exec();
}
