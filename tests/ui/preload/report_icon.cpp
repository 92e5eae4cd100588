// Preloaded into the real program by its tests (LD_PRELOAD): once the editor window is up, it
// prints the window's icon at 16 and 32 pixels, each as its size and a digest of its pixels, and
// ends the program the ordinary way. The program itself is unchanged.
#include <QApplication>
#include <QCryptographicHash>
#include <QIcon>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void ReportOnceShown() {
    QTimer::singleShot(0, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->objectName() == QLatin1String("Form1")) {
                for (const int size : {16, 32}) {
                    const QImage image =
                        window->windowIcon().pixmap(size, size).toImage().convertToFormat(QImage::Format_RGB32);
                    const QByteArray pixels(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
                    std::printf("%dx%d %s\n", image.width(), image.height(),
                                QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().constData());
                }
                std::fflush(stdout);
                QCoreApplication::exit(0);
                return;
            }
        std::printf("no editor window\n");
        QCoreApplication::exit(1);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(ReportOnceShown)
