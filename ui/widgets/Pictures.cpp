#include "ui/widgets/Pictures.h"

#include <cstdio>
#include <optional>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include "platform/SmallFileReader.h"
#include "ui/widgets/BmpPicture.h"

namespace kivo {

namespace {
// A tile shows 20 by 20 pixels. A file or a picture far larger than that is refused rather than
// kept in every button that shows it.
constexpr std::size_t kMaxPictureBytes = 1 << 20;
constexpr int kMaxPictureSide = 256;

std::string TooLarge(QSize size) {
    return "a picture of " + std::to_string(size.width()) + " by " + std::to_string(size.height()) +
           " pixels, more than the " + std::to_string(kMaxPictureSide) + " by " + std::to_string(kMaxPictureSide) +
           " a tile may have";
}

// The picture, or a null image and the reason. Other forms than 24-bit BMP are measured before
// they are decoded, so a small file cannot unpack into a huge picture.
QImage DecodePicture(std::string_view bytes, std::string& reason) {
    reason = "not a picture this program can read";
    if (const std::optional<BmpPixels> bmp = DecodeBmp24(bytes)) {
        if (bmp->width > kMaxPictureSide || bmp->height > kMaxPictureSide) {
            reason = TooLarge({bmp->width, bmp->height});
            return {};
        }
        // A view of the decoded pixels, copied so the image outlives them; null if memory runs out.
        return QImage(reinterpret_cast<const uchar*>(bmp->rgb.data()), bmp->width, bmp->height,
                      static_cast<qsizetype>(bmp->width) * qsizetype{sizeof(std::uint32_t)}, QImage::Format_RGB32)
            .copy();
    }
    // A BMP that is not whole is not shown at all: Qt's reader would fill what is missing.
    if (std::string fault = IsBmp(bytes) ? BmpFault(bytes) : std::string(); !fault.empty()) {
        reason = std::move(fault);
        return {};
    }
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) {
        reason = TooLarge(size);
        return {};
    }
    QImage image = reader.read();
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) {
        reason = TooLarge(image.size());
        return {};
    }
    return image;
}
}  // namespace

QPixmap BuiltInPicture(std::string_view pictureName) {
    QFile file(QStringLiteral(":/builtin/%1.BMP").arg(QString::fromUtf8(pictureName.data(), pictureName.size())));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::string reason;
    return QPixmap::fromImage(
        DecodePicture(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason));
}

QPixmap DecodedPictures::Decode(const std::string& path, const std::string& bytes, std::string& reason) {
    auto known = byPath_.find(path);
    if (known == byPath_.end() || known->second.bytes != bytes) {
        Decoded fresh{bytes, {}, {}};
        fresh.picture = QPixmap::fromImage(DecodePicture(bytes, fresh.reason));
        known = byPath_.insert_or_assign(path, std::move(fresh)).first;
    }
    if (known->second.picture.isNull()) reason = known->second.reason;
    return known->second.picture;
}

namespace {
// Read afresh at every call; QPixmap(path) would serve a cached copy. Null, with the line that
// tells why, when the file gives no picture.
QPixmap ReadTilePicture(const std::string& path, std::string_view pictureName, DecodedPictures& decoded,
                        std::string& refusal) {
    std::string reason;
    if (const Result<std::string> bytes = ReadSmallFile(path, kMaxPictureBytes); !bytes) {
        reason = bytes.Error().reason;
    } else if (QPixmap picture = decoded.Decode(path, *bytes, reason); !picture.isNull()) {
        return picture;
    }
    refusal = "KIVO: cannot read the picture " + path + " (" + reason + "); showing the built-in " +
              std::string(pictureName) + " picture\n";
    return {};
}
}  // namespace

QPixmap LoadTilePicture(const std::string& path, std::string_view pictureName, DecodedPictures& decoded) {
    std::string refusal;
    if (QPixmap picture = ReadTilePicture(path, pictureName, decoded, refusal); !picture.isNull()) return picture;
    std::fputs(refusal.c_str(), stderr);
    return BuiltInPicture(pictureName);
}

QPixmap StepPictures::Get(std::string_view pictureName) {
    auto known = read_.find(pictureName);
    if (known == read_.end()) {
        Read read;
        read.picture = ReadTilePicture(paths_.PathOf(pictureName), pictureName, decoded_, read.refusal);
        if (read.picture.isNull()) read.picture = BuiltInPicture(pictureName);
        known = read_.emplace(std::string(pictureName), std::move(read)).first;
    }
    if (!known->second.refusal.empty()) std::fputs(known->second.refusal.c_str(), stderr);
    return known->second.picture;
}

}  // namespace kivo
