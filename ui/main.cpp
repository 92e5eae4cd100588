// KIVO, a level editor for Pellmar on the PSP.
#include <QApplication>
#include <cstdio>

#include "AppFont.h"
#include "CommandLine.h"
#include "Display.h"
#include "FileRead.h"
#include "Form1.h"
#include "LevelFile.h"
#include "NativeSystem.h"
#include "PlatformPlugins.h"
#include "QtToolkit.h"
#include "RecoveryFolder.h"
#include "frmAbout.h"
#include "kivo_version.h"

int main(int argc, char** argv) {
    // Before the display: a platform that cannot be loaded at all is the first thing to fix.
    if (const std::optional<QString> line = kivo::MissingPlatformPlugin()) {
        std::fprintf(stderr, "%s\n", qPrintable(*line));
        return 1;
    }
    if (const char* missing = kivo::MissingDisplayMessage()) {
        std::fprintf(stderr, "%s\n", missing);
        return 1;
    }
    kivo::ReportFileSizeLimitAsError();
    kivo::ChooseBuiltInFontEngine(argc, argv, kivo::NativeWindowPlatform());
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
    kivo::RecoveryFolder recovery(kivo::StateFolder());
    kivo::Form1 editor(toolkit, files, reader, *system);
    toolkit.SetMainWindow(&editor);
    editor.KeepRecovery(recovery);
    editor.show();
    // Levels left behind by an editor that ended without saving them are offered first, in boxes
    // over the editor.
    editor.OfferRecovery();
    // "kivo FILE" opens the level in FILE ("Open with", a file dropped on the program); the file
    // dialog then starts in its folder.
    if (const std::optional<std::string> file = kivo::FileArgument(argc, argv)) editor.OpenFile(*file);
    return app.exec();
}
