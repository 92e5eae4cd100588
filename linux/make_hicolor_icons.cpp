// Build-machine tool: writes the desktop's icons into a hicolor icon theme folder, one PNG with an
// alpha channel for each size given, each drawn for its size: the program's and its level files'.
//   make_hicolor_icons THEME_FOLDER APP_NAME LEVEL_NAME SIZE...
// writes THEME_FOLDER/SIZExSIZE/apps/APP_NAME.png and THEME_FOLDER/SIZExSIZE/mimetypes/LEVEL_NAME.png
#include <QDir>
#include <QImage>
#include <cstdio>
#include <cstdlib>

#include "ui/icon/DesktopIcon.h"

namespace {

bool Write(const QImage& icon, const QString& folder, const QString& name) {
    const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
    if (QDir().mkpath(folder) && icon.convertToFormat(QImage::Format_ARGB32).save(file, "PNG")) return true;
    std::fprintf(stderr, "make_hicolor_icons: cannot write %s\n", qPrintable(file));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: make_hicolor_icons THEME_FOLDER APP_NAME LEVEL_NAME SIZE...\n");
        return 2;
    }
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString app = QString::fromLocal8Bit(argv[2]), level = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        const QString folder = QStringLiteral("%1/%2x%2/").arg(theme).arg(side);
        if (side <= 0 || !Write(kivo::ProgramDesktopIcon(side), folder + "apps", app) ||
            !Write(kivo::LevelFileIcon(side), folder + "mimetypes", level))
            return 1;
    }
    return 0;
}
