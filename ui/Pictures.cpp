/*
 * Reads a tile's picture from its file at every call and, when that fails, reports the reason on
 * stderr and hands back the picture built into the program under the given name.
 */
#include "Pictures.h"

#include <QImageReader>
#include <cstdio>

namespace kivo {

QPixmap BuiltInPicture(std::string_view pictureName) {
    // The view need not end in a zero byte, so its size goes along.
    return QPixmap(QStringLiteral(":/builtin/%1.BMP").arg(QString::fromUtf8(pictureName.data(), pictureName.size())));
}

QPixmap LoadTilePicture(const std::string& path, std::string_view pictureName) {
    // QImageReader rather than QPixmap(path): QPixmap would serve a cached copy.
    QImageReader reader(QString::fromStdString(path));
    const QImage image = reader.read();
    if (!image.isNull()) return QPixmap::fromImage(image);
    std::fprintf(stderr, "KIVO: cannot read the picture %s (%s); showing the built-in %.*s picture\n", path.c_str(),
                 reader.errorString().toLocal8Bit().constData(), static_cast<int>(pictureName.size()),
                 pictureName.data());
    return BuiltInPicture(pictureName);
}

}  // namespace kivo
