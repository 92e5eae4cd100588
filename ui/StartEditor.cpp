#include "ui/StartEditor.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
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

namespace {

// The one line for a platform whose plugin is missing (the first thing to fix) or a display that
// cannot be reached; nothing when neither is so.
std::optional<std::string> PlatformOrDisplayMissing() {
    PlatformPlugins installed(PlatformPluginFolders());
    if (const std::optional<QString> missingPlugin = MissingPlatformPlugin(installed))
        return missingPlugin->toLocal8Bit().toStdString();
    // Of the installed platforms, only those Qt would try matter to whether a display is missing.
    std::vector<std::string> platforms;
    for (const std::string& platform : PlatformsTriedHere())
        if (installed.Has(QString::fromStdString(platform))) platforms.push_back(platform);
    return MissingDisplayMessage(platforms);
}

// While the toolkit starts, its messages are held back, and handed on once it has started. Should
// it fail (it ends the program when no platform it tries can be opened), the program ends with its
// own line saying which plugin or display is missing instead, when one is; so a start that finds
// its display connects to it once, as the toolkit does, and reads no plugin's record itself.
class HeldToolkitMessages {
public:
    HeldToolkitMessages() {
        held_ = &messages_;
        previous_ = qInstallMessageHandler(Hold);
    }
    ~HeldToolkitMessages() {
        qInstallMessageHandler(previous_);
        held_ = nullptr;
        for (const Message& message : messages_) message.HandOn(previous_);
    }
    HeldToolkitMessages(const HeldToolkitMessages&) = delete;
    HeldToolkitMessages& operator=(const HeldToolkitMessages&) = delete;

private:
    struct Message {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString text;
        void HandOn(QtMessageHandler handler) const {
            const QMessageLogContext context(file.isNull() ? nullptr : file.constData(), line,
                                             function.isNull() ? nullptr : function.constData(),
                                             category.isNull() ? nullptr : category.constData());
            handler(type, context, text);
        }
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        const Message message{type, context.file, context.function, context.category, context.line, text};
        if (type != QtFatalMsg) {
            held_->push_back(message);
            return;
        }
        if (const std::optional<std::string> missing = PlatformOrDisplayMissing()) {
            std::fprintf(stderr, "%s\n", missing->c_str());
            std::fflush(nullptr);
            std::_Exit(1);
        }
        // Some other failure: the toolkit says what it is, and ends the program.
        for (const Message& earlier : *held_) earlier.HandOn(previous_);
        held_->clear();
        message.HandOn(previous_);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline std::vector<Message>* held_ = nullptr;
    std::vector<Message> messages_;
};

}  // namespace

int RunEditor(char** argv, const CommandLine& line, const std::function<void(QWidget&)>& beforeShow) {
    // The toolkit takes no options of its own from the command line: every argument was read already.
    int toolkitArgc = 1;
    char** toolkitArgv = DesktopIdArguments(argv[0], toolkitArgc);
    ChooseBuiltInFontEngine(toolkitArgc, toolkitArgv, NativeWindowPlatform());
    std::optional<HeldToolkitMessages> held(std::in_place);
    QApplication app(toolkitArgc, toolkitArgv);
    held.reset();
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
