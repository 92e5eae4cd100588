/*
 * Turns picture files and built-in resources into pixmaps, falling back from an unreadable file to
 * a built-in picture. The file is read at each call, but decoding is skipped while its bytes equal
 * those DecodedPictures remembers for the path. DecodePicture tries the 24-bit BMP decoder first
 * and leaves other forms to Qt.
 */
#include "Pictures.h"

#include <cstdio>
#include <optional>

#include <QFile>

#include "BmpPicture.h"
#include "FileRead.h"

namespace kivo {

namespace {
QImage DecodePicture(std::string_view bytes) {
    const std::optional<BmpPixels> bmp = DecodeBmp24(bytes);
    if (!bmp) return QImage::fromData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // A view of the decoded pixels, copied so the image outlives them; null if memory runs out.
    return QImage(reinterpret_cast<const uchar*>(bmp->rgb.data()), bmp->width, bmp->height,
                  bmp->width * static_cast<int>(sizeof(std::uint32_t)), QImage::Format_RGB32)
        .copy();
}
}  // namespace

QPixmap BuiltInPicture(std::string_view pictureName) {
    QFile file(QStringLiteral(":/builtin/%1.BMP").arg(QString::fromUtf8(pictureName.data(), pictureName.size())));
    // A name without a resource gives a null pixmap.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return QPixmap::fromImage(
        DecodePicture(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
}

QPixmap DecodedPictures::Decode(const std::string& path, const std::string& bytes) {
    const auto known = byPath_.find(path);
    // The whole contents are compared, so a changed file is noticed whatever its date.
    if (known != byPath_.end() && known->second.bytes == bytes) return known->second.picture;
    QPixmap picture = QPixmap::fromImage(DecodePicture(bytes));
    // Replaces the path's earlier entry. A null picture is kept too, so a file that cannot be
    // decoded is not tried again until its bytes change.
    byPath_.insert_or_assign(path, Decoded{bytes, picture});
    return picture;
}

// Read afresh at every call; QPixmap(path) would serve a cached copy.
QPixmap LoadTilePicture(const std::string& path, std::string_view pictureName, DecodedPictures& decoded) {
    std::string reason;
    if (const std::optional<std::string> bytes = ReadWholeFile(path, reason)) {
        const QPixmap picture = decoded.Decode(path, *bytes);
        if (!picture.isNull()) return picture;
        reason = "not a picture this program can read";
    }
    std::fprintf(stderr, "KIVO: cannot read the picture %s (%s); showing the built-in %.*s picture\n", path.c_str(),
                 reason.c_str(), static_cast<int>(pictureName.size()), pictureName.data());
    return BuiltInPicture(pictureName);
}

}  // namespace kivo
