/*
 * Checks the platforms named in the environment against the records inside Qt's plugin files, and
 * words a message when none of them is there. MissingPlatformPlugin asks Has for one name after
 * another and stops at the first hit; the message is built by MissingPlatformLine from the full
 * list. Has tries the likely file names first and falls back to All, which scans the folders on
 * its first call. Both keep their answers in the object, so plugins added or removed later may go
 * unnoticed.
 */
#include "ui/widgets/PlatformPlugins.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include "platform/ProgramFolder.h"

namespace kivo {

namespace {
// The platforms one plugin file declares, from its own record, without running any of it; none
// for a file that is no platform plugin.
QStringList PlatformsOf(const QString& file) {
    const QJsonObject data = QPluginLoader(file).metaData();
    // A file without plugin metadata gives an empty object, so its IID is an empty string and
    // fails this test too. The match is exact, version suffix included.
    if (data.value("IID").toString() != QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
        return {};
    QStringList platforms;
    for (const QJsonValue key : data.value("MetaData").toObject().value("Keys").toArray()) platforms << key.toString();
    return platforms;
}
}  // namespace

QStringList PlatformsIn(const QStringList& pluginFolders) {
    QStringList platforms;
    for (const QString& folder : pluginFolders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            // Judged by the file name alone, so other files are passed over without being opened.
            if (!QLibrary::isLibrary(file.fileName())) continue;
            for (const QString& key : PlatformsOf(file.absoluteFilePath()))
                if (!platforms.contains(key, Qt::CaseInsensitive)) platforms << key;
        }
    return platforms;
}

std::optional<QString> MissingPlatformLine(const QString& requested, const QStringList& available) {
    QStringList named;
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // Only the part before the first colon is the name: "xcb:a=1; wayland" yields "xcb", then
        // "wayland" once its space is trimmed.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name.isEmpty()) continue;
        if (available.contains(name, Qt::CaseInsensitive)) return std::nullopt;
        named << QLatin1Char('"') + name + QLatin1Char('"');
    }
    // A value such as ";" or ":a=1" names no platform, so there is nothing to report.
    if (named.isEmpty()) return std::nullopt;
    QString line = QStringLiteral(
                       "KIVO cannot open its window on the platform %1 that QT_QPA_PLATFORM names: Qt's "
                       "plugin for it is not installed")
                       .arg(named.join(QStringLiteral(" or ")));
    if (requested.contains(QLatin1String("wayland"), Qt::CaseInsensitive))
        line += QStringLiteral(" (Qt's Wayland platform is the package qt6-wayland)");
    QStringList sorted = available;
    sorted.sort(Qt::CaseInsensitive);
    line += sorted.isEmpty() ? QStringLiteral("; no platform is installed.")
                             : QStringLiteral("; installed: %1.").arg(sorted.join(QStringLiteral(", ")));
    return line;
}

QStringList PlatformPluginFolders() {
    const std::optional<Result<std::string>> found = RunningProgramFolder();
    // No answer and a failed lookup both become an empty string, which leaves the program's folder
    // out below.
    const QString programFolder = QString::fromStdString(found ? found->ValueOr(std::string()) : std::string());
    // As Qt's own search goes, asked without making the application's list of them.
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    // Empty parts are skipped, since one would add "/platforms" at the root of the file system.
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    if (!programFolder.isEmpty()) folders << programFolder + QStringLiteral("/platforms");
    // This folder is taken as it stands, with no "/platforms" added.
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) folders << own;
    return folders;
}

PlatformPlugins::PlatformPlugins(QStringList folders) : folders_(std::move(folders)) {}

bool PlatformPlugins::Has(const QString& platform) {
    if (found_.contains(platform, Qt::CaseInsensitive)) return true;
    if (!all_) {
        // Qt names a platform's plugin after it ("xcb" is libqxcb.so, "windows" qwindows.dll), and a
        // start asks only for the platform it opens on: that one file is read before any other.
        const QString name = platform.toLower();
        for (const QString& folder : folders_)
            for (const QString& file :
                 {QStringLiteral("/libq%1.so"), QStringLiteral("/q%1.dll"), QStringLiteral("/libq%1.dylib")})
                if (const QString path = folder + file.arg(name);
                    QFileInfo::exists(path) && PlatformsOf(path).contains(platform, Qt::CaseInsensitive)) {
                    found_ << platform;
                    return true;
                }
    }
    // Reached when no file of the expected name declares the platform; another plugin may still do
    // so under a different file name.
    return All().contains(platform, Qt::CaseInsensitive);
}

const QStringList& PlatformPlugins::All() {
    if (!all_) all_ = PlatformsIn(folders_);
    return *all_;
}

std::optional<QString> MissingPlatformPlugin(PlatformPlugins& installed) {
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (requested.trimmed().isEmpty()) return std::nullopt;
    // The names are split here as in MissingPlatformLine; keep the two alike, or the check and the
    // message would disagree.
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
            !name.isEmpty() && installed.Has(name))
            return std::nullopt;
    return MissingPlatformLine(requested, installed.All());
}

}  // namespace kivo
