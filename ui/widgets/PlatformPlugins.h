#pragma once
// Whether Qt has a plugin for the window platform the user named, asked before the toolkit starts:
// without one Qt aborts with a message of its own that does not say what to install.

#include <QString>
#include <QStringList>
#include <optional>

namespace kivo {

// The platforms that the plugins in these folders provide, by the names QT_QPA_PLATFORM takes
// ("xcb", "wayland", "offscreen"), as each plugin declares them; no plugin is loaded.
QStringList PlatformsIn(const QStringList& pluginFolders);

// For a QT_QPA_PLATFORM value (names separated by ";", each with ":options" after it or not),
// the one line that says none of the named platforms has its plugin among those available;
// nothing when one has, or none is named.
std::optional<QString> MissingPlatformLine(const QString& requested, const QStringList& available);

// The folders Qt looks in for platform plugins: its own, QT_PLUGIN_PATH's, "platforms" beside the
// program, QT_QPA_PLATFORM_PLUGIN_PATH.
QStringList PlatformPluginFolders();

// The platforms whose plugins are in these folders. A platform is looked for first in the plugin
// named after it, so that a start reads one plugin's record, not every one's.
class PlatformPlugins {
public:
    explicit PlatformPlugins(QStringList folders);
    bool Has(const QString& platform);
    // Every platform there, each plugin read once.
    const QStringList& All();

private:
    QStringList folders_;
    QStringList found_;  // by their own plugins
    std::optional<QStringList> all_;
};

// The line for the environment's QT_QPA_PLATFORM and the platforms installed.
std::optional<QString> MissingPlatformPlugin(PlatformPlugins& installed);

}  // namespace kivo
