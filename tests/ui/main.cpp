// Runs the window tests headless unless a platform is chosen, with one application for all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <filesystem>

#include "platform/Display.h"
#include "ui/frmAbout.h"
#include "ui/widgets/AppFont.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Wine hands no QT_ variable on to a Windows program, so the tests take the factor by a name of their own.
    if (!qEnvironmentVariableIsEmpty("KIVO_TEST_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", qgetenv("KIVO_TEST_SCALE_FACTOR"));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // A private runtime folder, one a user, keeps Qt from warning on every run; Windows has no use for it.
        const auto runtime = std::filesystem::temp_directory_path() /
                             ("kivo-runtime-" + qEnvironmentVariable("USER", QStringLiteral("user")).toStdString());
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        qputenv("XDG_RUNTIME_DIR", runtime.string().c_str());
    }
    kivo::ChooseBuiltInFontEngine(argc, argv, kivo::NativeWindowPlatform());  // as the program does
    // No window test keeps its recovery files among the user's own, nor finds theirs.
    const auto state = std::filesystem::temp_directory_path() /
                       ("kivo-test-state-" + std::to_string(QCoreApplication::applicationPid()));
    qputenv("XDG_STATE_HOME", state.string().c_str());
    qputenv("LOCALAPPDATA", state.string().c_str());
    QApplication app(argc, argv);
    kivo::UseBuiltInFont();  // as the program does
    QApplication::setWindowIcon(kivo::ProgramIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
