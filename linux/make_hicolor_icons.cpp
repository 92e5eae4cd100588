// Build-machine tool: writes the program's icon into a hicolor icon theme folder, one PNG for
// each size given, every one of them AboutIconAt's picture, the same the windows show:
//   make_hicolor_icons THEME_FOLDER NAME SIZE...   writes THEME_FOLDER/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ui/icon/IconPicture.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_hicolor_icons THEME_FOLDER NAME SIZE...\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]), name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(theme).arg(side);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (side <= 0 || !QDir().mkpath(folder) ||
            !kivo::AboutIconAt(side).convertToFormat(QImage::Format_RGB32).save(file, "PNG")) {
            std::fprintf(stderr, "make_hicolor_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
