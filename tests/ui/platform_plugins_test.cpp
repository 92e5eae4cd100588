// The window platform the user names must have its plugin installed; otherwise the program says
// which one is missing and what there is, before Qt would abort.
#include <gtest/gtest.h>

#include <QLibraryInfo>

#include "tests/support/TempFolder.h"
#include "ui/widgets/PlatformPlugins.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Only the plugins' own records count: a file with a library's name that is none, and a library
// of another kind of plugin, provide no platform.
TEST(PlatformPlugins, AreKnownByTheNamesTheyDeclare) {
    const QString qt = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    TempFolder folder;
    const auto copy = [&](const QString& from, const char* to) {
        std::filesystem::copy_file((qt + from).toStdString(), folder.Path() / to);
    };
    copy("/platforms/libqoffscreen.so", "libqoffscreen.so");
    copy("/platforms/libqminimal.so", "renamed.so");
    copy("/imageformats/libqgif.so", "libqgif.so");
    WriteBytes(folder.Path() / "libqwayland-generic.so", "not a library");
    WriteBytes(folder.Path() / "xcb.txt", "");
    QStringList found = PlatformsIn({QString::fromStdString(folder.Str()), "/nonexistent/platforms"});
    found.sort();
    EXPECT_EQ(found, (QStringList{"minimal", "offscreen"}));
}

// Asked for one platform, the plugin named after it counts only by its own record; a platform
// whose plugin has another name is still found, and every plugin is listed for the whole list.
TEST(PlatformPlugins, AreAskedOneByOneByTheirOwnRecords) {
    const QString qt = QLibraryInfo::path(QLibraryInfo::PluginsPath);
    TempFolder folder;
    const auto copy = [&](const QString& from, const char* to) {
        std::filesystem::copy_file((qt + from).toStdString(), folder.Path() / to);
    };
    copy("/platforms/libqoffscreen.so", "libqoffscreen.so");
    copy("/platforms/libqminimal.so", "libqxcb.so");  // named for xcb, declaring "minimal"
    WriteBytes(folder.Path() / "libqvnc.so", "not a library");
    const struct {
        const char* platform;
        bool installed;
    } cases[] = {
        {"offscreen", true}, {"OffScreen", true}, {"minimal", true}, {"xcb", false}, {"vnc", false}, {"wayland", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        PlatformPlugins plugins({QString::fromStdString(folder.Str()), "/nonexistent/platforms"});
        EXPECT_EQ(plugins.Has(c.platform), c.installed);
        QStringList all = plugins.All();
        all.sort();
        EXPECT_EQ(all, (QStringList{"minimal", "offscreen"}));
        EXPECT_EQ(plugins.Has(c.platform), c.installed);  // asked again after the whole list
    }
}

TEST(PlatformPlugins, ALineOnlyWhenNoNamedPlatformIsInstalled) {
    const QStringList installed{"xcb", "offscreen"};
    const struct {
        const char* requested;
        std::optional<QString> line;
    } cases[] = {
        {"xcb", std::nullopt},
        {"XCB", std::nullopt},
        {"xcb:fontengine=freetype", std::nullopt},
        {"wayland;xcb", std::nullopt},
        {"", std::nullopt},
        {" ; ", std::nullopt},
        {"wayland",
         "KIVO cannot open its window on the platform \"wayland\" that QT_QPA_PLATFORM names: Qt's plugin for it is "
         "not installed (Qt's Wayland platform is the package qt6-wayland); installed: offscreen, xcb."},
        {"wayland-egl;eglfs:x=1",
         "KIVO cannot open its window on the platform \"wayland-egl\" or \"eglfs\" that QT_QPA_PLATFORM names: Qt's "
         "plugin for it is not installed (Qt's Wayland platform is the package qt6-wayland); installed: offscreen, "
         "xcb."},
        {"vnc",
         "KIVO cannot open its window on the platform \"vnc\" that QT_QPA_PLATFORM names: Qt's plugin for it is not "
         "installed; installed: offscreen, xcb."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(MissingPlatformLine(c.requested, installed), c.line);
    }
    EXPECT_EQ(MissingPlatformLine("xcb", {}),
              "KIVO cannot open its window on the platform \"xcb\" that QT_QPA_PLATFORM names: Qt's plugin for it is "
              "not installed; no platform is installed.");
}

}  // namespace
