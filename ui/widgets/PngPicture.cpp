#include "ui/widgets/PngPicture.h"

#include <QBuffer>

namespace kivo {

// Pixel by pixel rather than through QImage::scaled, whose sampling is not promised to copy each
// pixel exactly scale times.
QImage Enlarged(const QImage& picture, int scale) {
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    if (scale <= 1) return source;
    QImage large(source.width() * scale, source.height() * scale, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y / scale));
        auto* to = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x) to[x] = from[x / scale];
    }
    return large;
}

std::string PngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace kivo
