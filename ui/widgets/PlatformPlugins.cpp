#include "ui/widgets/PlatformPlugins.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>

#include "platform/ProgramFolder.h"

namespace kivo {

QStringList PlatformsIn(const QStringList& pluginFolders) {
    QStringList platforms;
    for (const QString& folder : pluginFolders)
        for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files)) {
            if (!QLibrary::isLibrary(file.fileName())) continue;
            // Reads the plugin's own record of itself from the file, without running any of it.
            const QJsonObject data = QPluginLoader(file.absoluteFilePath()).metaData();
            if (data.value("IID").toString() !=
                QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3"))
                continue;
            for (const QJsonValue key : data.value("MetaData").toObject().value("Keys").toArray())
                if (!platforms.contains(key.toString(), Qt::CaseInsensitive)) platforms << key.toString();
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

QStringList InstalledPlatforms() {
    const std::optional<Result<std::string>> found = RunningProgramFolder();
    const QString programFolder = QString::fromStdString(found ? found->ValueOr(std::string()) : std::string());
    // As Qt's own search goes, asked without making the application's list of them.
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& path : qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    if (!programFolder.isEmpty()) folders << programFolder + QStringLiteral("/platforms");
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) folders << own;
    return PlatformsIn(folders);
}

std::optional<QString> MissingPlatformPlugin(const QStringList& installed) {
    const QString requested = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (requested.trimmed().isEmpty()) return std::nullopt;
    return MissingPlatformLine(requested, installed);
}

}  // namespace kivo
