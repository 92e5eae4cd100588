#include "ui/widgets/PngPicture.h"

#include <QBuffer>
#include <algorithm>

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

QImage Fitted(const QImage& picture, int longerSide) {
    const QSize size = picture.size();
    if (size.isEmpty()) return picture;
    // The shorter side rounded to the nearest pixel, and at least one.
    const auto shorter = [&](int side, int other) {
        return std::max(1, static_cast<int>((static_cast<long long>(longerSide) * side * 2 + other) / (other * 2)));
    };
    const QSize fitted = size.width() >= size.height() ? QSize(longerSide, shorter(size.height(), size.width()))
                                                       : QSize(shorter(size.width(), size.height()), longerSide);
    return picture.convertToFormat(QImage::Format_RGB32)
        .scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::string PngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace kivo
