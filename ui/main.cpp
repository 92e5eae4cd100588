// KIVO, a level editor for Pellmar on the PSP.
#include <QApplication>
#include <cstdio>

#include "Activation.h"
#include "AppFont.h"
#include "CommandLine.h"
#include "Display.h"
#include "FileRead.h"
#include "Form1.h"
#include "LevelFile.h"
#include "NativeSystem.h"
#include "QtToolkit.h"
#include "RecoveryFolder.h"
#include "frmAbout.h"
#include "kivo_version.h"

int main(int argc, char** argv) {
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
    // The boxes of the start-up come over the editor once it is on the screen and active, so that
    // they have the focus.
    kivo::WaitUntilShown(&editor);
    // Levels left behind by an editor that ended without saving them are offered first, in boxes
    // over the editor.
    editor.OfferRecovery();
    // "kivo FILE" opens the level in FILE ("Open with", a file dropped on the program); the file
    // dialog then starts in its folder.
    if (const std::optional<std::string> file = kivo::FileArgument(argc, argv)) editor.OpenFile(*file);
    return app.exec();
}
