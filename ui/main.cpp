// KIVO, a level editor for Pellmar on the PSP.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "generated/kivo_version.h"
#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/Display.h"
#include "platform/Drives.h"
#include "platform/NativeSystem.h"
#include "platform/RecoveryFolder.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/Form1.h"
#include "ui/LevelPicture.h"
#include "ui/frmAbout.h"
#include "ui/widgets/Activation.h"
#include "ui/widgets/AppFont.h"
#include "ui/widgets/DesktopId.h"
#include "ui/widgets/PlatformPlugins.h"
#include "ui/widgets/QtToolkit.h"

namespace {

// The answers of the command line that need no window, and none of the toolkit's.
int Answer(const kivo::CommandLine& line) {
    kivo::UseParentConsole();
    if (line.run == kivo::Run::Help) {
        std::fputs(kivo::Usage(), stdout);
        return 0;
    }
    if (line.run == kivo::Run::Version) {
        const kivo::QtToolkit program;  // the title and version the About box shows
        const kivo::AppVersion version = program.Version();
        std::printf("%s %d.%d.%d\n", program.AppTitle().c_str(), version.major, version.minor, version.revision);
        return 0;
    }
    std::fprintf(stderr, "KIVO: %s\n%s", line.refusal.c_str(), kivo::Usage());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const kivo::CommandLine line = kivo::ReadCommandLine(argc, argv);
    if (line.run == kivo::Run::Help || line.run == kivo::Run::Version || line.run == kivo::Run::Refused)
        return Answer(line);
    // The toolkit takes no options of its own from the command line: every argument was read above.
    int toolkitArgc = 1;
    kivo::ReportFileSizeLimitAsError();
    if (line.run == kivo::Run::Picture) {
        kivo::UseParentConsole();
        if (const char* headless = kivo::HeadlessPlatform()) qputenv("QT_QPA_PLATFORM", headless);
        kivo::KeepRuntimeFolderWarningsOff();
        QApplication app(toolkitArgc, argv);
        return kivo::WriteLevelPicture(*line.file, line.picture, line.scale, line.size);
    }

    // Before the display: a platform that cannot be loaded at all is the first thing to fix.
    const QStringList installed = kivo::InstalledPlatforms();
    if (const std::optional<QString> missingPlugin = kivo::MissingPlatformPlugin(installed)) {
        std::fprintf(stderr, "%s\n", qPrintable(*missingPlugin));
        return 1;
    }
    std::vector<std::string> platforms;
    for (const QString& platform : installed) platforms.push_back(platform.toStdString());
    if (const std::optional<std::string> missing = kivo::MissingDisplayMessage(platforms)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    char** toolkitArgv = kivo::DesktopIdArguments(argv[0], toolkitArgc);
    kivo::ChooseBuiltInFontEngine(toolkitArgc, toolkitArgv, kivo::NativeWindowPlatform());
    QApplication app(toolkitArgc, toolkitArgv);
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
    editor.FindSticksAmong(kivo::SystemDrives());
    {
        const kivo::FirstWindowByDesktopId naming;
        editor.show();
    }
    // The boxes of the start-up come over the editor once it is on the screen and active, so that
    // they have the focus.
    kivo::WaitUntilShown(&editor);
    // Levels left behind by an editor that ended without saving them are offered first, in boxes
    // over the editor.
    editor.OfferRecovery();
    // "kivo FILE" opens the level in FILE ("Open with", a file dropped on the program); the file
    // dialog then starts in its folder.
    if (line.file) editor.OpenFile(*line.file);
    return app.exec();
}
