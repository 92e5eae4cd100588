// KIVO, a level editor for Pellmar on the PSP.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "AppFont.h"
#include "Display.h"
#include "FileRead.h"
#include "Form1.h"
#include "LevelFile.h"
#include "NativeSystem.h"
#include "QtToolkit.h"
#include "frmAbout.h"
#include "kivo_version.h"

int main(int argc, char** argv) {
    if (const char* missing = kivo::MissingDisplayMessage()) {
        std::fprintf(stderr, "%s\n", missing);
        return 1;
    }
    kivo::ReportFileSizeLimitAsError();
    QApplication app(argc, argv);
    kivo::UseBuiltInFont();
    // Every window's icon, also where the system takes none from the program file.
    QApplication::setWindowIcon(kivo::ProgramIcon());
    QApplication::setApplicationName(KIVO_TITLE);
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(KIVO_VERSION_MAJOR).arg(KIVO_VERSION_MINOR).arg(KIVO_VERSION_PATCH));
    // The window set ends the program when the last of its windows closes, tool windows included.
    QApplication::setQuitOnLastWindowClosed(false);

    kivo::QtToolkit toolkit;
    kivo::SaveFileSystem files;
    kivo::SmallFileReader reader;
    const auto system = kivo::MakeNativeSystemServices();
    kivo::Form1 editor(toolkit, files, reader, *system);
    toolkit.SetMainWindow(&editor);
    editor.show();
    // "kivo FILE" opens the level in FILE ("Open with", a file dropped on the program). The
    // arguments are Qt's: on Windows they come from the wide command line, so any name survives.
    // A relative FILE is taken from the current folder, which the file dialog then starts in.
    if (const QStringList arguments = QCoreApplication::arguments(); arguments.size() > 1 && !arguments[1].isEmpty())
        editor.OpenFile(QDir::toNativeSeparators(QFileInfo(arguments[1]).absoluteFilePath()).toStdString());
    return app.exec();
}
