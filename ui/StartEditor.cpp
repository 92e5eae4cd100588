#include "ui/StartEditor.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "generated/kivo_version.h"
#include "platform/Display.h"
#include "platform/Drives.h"
#include "platform/NativeSystem.h"
#include "platform/RecoveryFolder.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "ui/Form1.h"
#include "ui/frmAbout.h"
#include "ui/widgets/Activation.h"
#include "ui/widgets/AppFont.h"
#include "ui/widgets/DesktopId.h"
#include "ui/widgets/FirstPaint.h"
#include "ui/widgets/PlatformPlugins.h"
#include "ui/widgets/QtToolkit.h"

namespace kivo {

int RunEditor(char** argv, const CommandLine& line, const std::function<void(QWidget&)>& beforeShow) {
    // The toolkit takes no options of its own from the command line: every argument was read already.
    int toolkitArgc = 1;
    // Before the display: a platform that cannot be loaded at all is the first thing to fix.
    PlatformPlugins installed(PlatformPluginFolders());
    if (const std::optional<QString> missingPlugin = MissingPlatformPlugin(installed)) {
        std::fprintf(stderr, "%s\n", qPrintable(*missingPlugin));
        return 1;
    }
    // Of the installed platforms, only those Qt would try matter to whether a display is missing.
    std::vector<std::string> platforms;
    for (const std::string& platform : PlatformsTriedHere())
        if (installed.Has(QString::fromStdString(platform))) platforms.push_back(platform);
    if (const std::optional<std::string> missing = MissingDisplayMessage(platforms)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    char** toolkitArgv = DesktopIdArguments(argv[0], toolkitArgc);
    ChooseBuiltInFontEngine(toolkitArgc, toolkitArgv, NativeWindowPlatform());
    QApplication app(toolkitArgc, toolkitArgv);
    UseBuiltInFont();
    // Every window's icon, also where the system takes none from the program file. At first in the
    // sizes that title bars and task bars show; the 256-pixel one, which a window manager reads in
    // whole and scales as it maps the window, follows once the editor has been painted.
    QApplication::setWindowIcon(ProgramIcon(32));
    QApplication::setApplicationName(KIVO_TITLE);
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(KIVO_VERSION_MAJOR).arg(KIVO_VERSION_MINOR).arg(KIVO_VERSION_PATCH));
    // The window set ends the program when the last of its windows closes, tool windows included.
    QApplication::setQuitOnLastWindowClosed(false);

    QtToolkit toolkit;
    SaveFileSystem files;
    SmallFileReader reader;
    const auto system = MakeNativeSystemServices();
    RecoveryFolder recovery(StateFolder());
    Form1 editor(toolkit, files, reader, *system);
    toolkit.SetMainWindow(&editor);
    editor.KeepRecovery(recovery);
    editor.FindSticksAmong(SystemDrives());
    AfterFirstPaint(&editor, [] { QApplication::setWindowIcon(ProgramIcon()); });
    if (beforeShow) beforeShow(editor);
    {
        const FirstWindowByDesktopId naming;
        editor.show();
    }
    // The boxes of the start-up come over the editor once it is on the screen and active, so that
    // they have the focus.
    WaitUntilShown(&editor);
    // Levels left behind by an editor that ended without saving them are offered first, in boxes
    // over the editor.
    editor.OfferRecovery();
    // "kivo FILE" opens the level in FILE ("Open with", a file dropped on the program); the file
    // dialog then starts in its folder.
    if (line.file) editor.OpenFile(*line.file);
    return app.exec();
}

}  // namespace kivo
