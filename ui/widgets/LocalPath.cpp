#include "ui/widgets/LocalPath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUrl>

#include "platform/NativePathStyle.h"

namespace kivo {

namespace {
constexpr bool kUtf8Paths = kNativePathStyle == PathStyle::Windows;
}  // namespace

std::string LocalPath(const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    return kUtf8Paths ? native.toStdString() : QFile::encodeName(native).toStdString();
}

std::optional<QString> ShownPath(const std::string& path) {
    const QByteArray bytes = QByteArray::fromStdString(path);
    const QString shown = kUtf8Paths ? QString::fromUtf8(bytes) : QFile::decodeName(bytes);
    const QByteArray back = kUtf8Paths ? shown.toUtf8() : QFile::encodeName(shown);
    if (back != bytes) return std::nullopt;
    return shown;
}

// A file manager percent-encodes the name's bytes in the URL; decoding them to a string first
// would turn bytes that are not UTF-8 into replacement characters. Windows names are UTF-16,
// which a URL carries whole as UTF-8.
std::string DroppedPath(const QUrl& url) {
    if (!url.isLocalFile()) return url.toString().toStdString();
    if (kUtf8Paths || !url.host().isEmpty()) return LocalPath(url.toLocalFile());
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace kivo
