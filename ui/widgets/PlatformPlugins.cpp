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
// The platforms the plugin file offers, from its own record of itself, read without running any of it.
QStringList PlatformsOf(const QString& file) {
    QStringList platforms;
    const QJsonObject data = QPluginLoader(file).metaData();
    if (data.value("IID").toString() != QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
        return platforms;
    for (const QJsonValue key : data.value("MetaData").toObject().value("Keys").toArray()) platforms << key.toString();
    return platforms;
}

// The file Qt names a platform's plugin by ("libqxcb.so", "qwindows.dll"), where it offers that platform.
bool OfferedByItsOwnFile(const QString& name, const QStringList& pluginFolders) {
    for (const QString& folder : pluginFolders)
        for (const QString& file : {QStringLiteral("libq%1.so").arg(name), QStringLiteral("q%1.dll").arg(name)}) {
            const QString path = folder + QLatin1Char('/') + file;
            if (QFileInfo::exists(path) && PlatformsOf(path).contains(name, Qt::CaseInsensitive)) return true;
        }
    return false;
}
}  // namespace

QStringList PlatformsIn(const QStringList& pluginFolders) {
    QStringList platforms;
    for (const QString& folder : pluginFolders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName())) continue;
            for (const QString& key : PlatformsOf(file.absoluteFilePath()))
                if (!platforms.contains(key, Qt::CaseInsensitive)) platforms << key;
        }
    return platforms;
}

std::optional<QString> MissingPlatformLine(const QString& requested, const QStringList& available) {
    QStringList named;
    for (const QString& entry : requested.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        if (name.isEmpty()) continue;
        if (available.contains(name, Qt::CaseInsensitive)) return std::nullopt;
        named << QLatin1Char('"') + name + QLatin1Char('"');
    }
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

std::optional<QString> MissingPlatformPlugin() {
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (requested.trimmed().isEmpty()) return std::nullopt;
    const std::optional<Result<std::string>> found = RunningProgramFolder();
    const QString programFolder = QString::fromStdString(found ? found->ValueOr(std::string()) : std::string());
    // As Qt's own search goes, asked without making the application's list of them.
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    if (!programFolder.isEmpty()) folders << programFolder + QStringLiteral("/platforms");
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) folders << own;
    // The first platform asked for is most often there under its own file's name; every plugin is
    // read only when it is not.
    const QString first = requested.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0).trimmed();
    if (!first.isEmpty() && OfferedByItsOwnFile(first, folders)) return std::nullopt;
    return MissingPlatformLine(requested, PlatformsIn(folders));
}

}  // namespace kivo
