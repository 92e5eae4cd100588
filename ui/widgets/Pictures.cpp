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

// The picture, or why there is none. Other forms than 24-bit BMP are measured before they are
// decoded, so a small file cannot unpack into a huge picture.
Result<QImage> DecodePicture(std::string_view bytes) {
    const Failure unreadable{"", "not a picture this program can read"};
    if (const std::optional<BmpPixels> bmp = DecodeBmp24(bytes)) {
        if (bmp->width > kMaxPictureSide || bmp->height > kMaxPictureSide)
            return Failure{"", TooLarge({bmp->width, bmp->height})};
        // A view of the decoded pixels, copied so the image outlives them; null if memory runs out.
        QImage image =
            QImage(reinterpret_cast<const uchar*>(bmp->rgb.data()), bmp->width, bmp->height,
                   static_cast<qsizetype>(bmp->width) * qsizetype{sizeof(std::uint32_t)}, QImage::Format_RGB32)
                .copy();
        if (image.isNull()) return unreadable;
        return image;
    }
    // A BMP that is not whole is not shown at all: Qt's reader would fill what is missing.
    if (std::string fault = IsBmp(bytes) ? BmpFault(bytes) : std::string(); !fault.empty())
        return Failure{"", std::move(fault)};
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return Failure{"", TooLarge(size)};
    QImage image = reader.read();
    if (image.width() > kMaxPictureSide || image.height() > kMaxPictureSide) return Failure{"", TooLarge(image.size())};
    if (image.isNull()) return unreadable;
    return image;
}
}  // namespace

QPixmap BuiltInPicture(std::string_view pictureName) {
    QFile file(QStringLiteral(":/builtin/%1.BMP").arg(QString::fromUtf8(pictureName.data(), pictureName.size())));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    const Result<QImage> image =
        DecodePicture(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return image ? QPixmap::fromImage(*image) : QPixmap();
}

std::optional<Result<QPixmap>> DecodedPictures::Unchanged(const std::string& path) const {
    const auto known = byPath_.find(path);
    if (known == byPath_.end() || !known->second.settled) return std::nullopt;
    const std::optional<FileIdentity> now = LookAtFile(path);
    if (!now || !(*now == known->second.identity)) return std::nullopt;
    return Picture(path, known->second);
}

Result<QPixmap> DecodedPictures::Picture(const std::string& path, const Decoded& decoded) {
    if (decoded.picture.isNull()) return Failure{path, decoded.reason};
    return decoded.picture;
}

void DecodedPictures::Unread(const std::string& path) {
    if (const auto known = byPath_.find(path); known != byPath_.end()) known->second.settled = false;
}

Result<QPixmap> DecodedPictures::Decode(const std::string& path, const std::string& bytes, const FileIdentity& identity,
                                        std::int64_t readAt) {
    auto known = byPath_.find(path);
    if (known == byPath_.end() || known->second.bytes != bytes) {
        Decoded fresh{bytes, {}, {}, false, {}};
        if (const Result<QImage> image = DecodePicture(bytes); image)
            fresh.picture = QPixmap::fromImage(*image);
        else
            fresh.reason = image.Error().reason;
        if (fresh.picture.isNull() && fresh.reason.empty()) fresh.reason = "not a picture this program can read";
        known = byPath_.insert_or_assign(path, std::move(fresh)).first;
    }
    known->second.identity = identity;
    known->second.settled = IdentitySettled(identity, readAt);
    return Picture(path, known->second);
}

namespace {
// What the file holds now: the kept picture while one look shows the file unchanged since its
// read, else read again (QPixmap(path) would serve a copy cached whatever the file holds).
Result<QPixmap> ReadTilePicture(const std::string& path, DecodedPictures& decoded) {
    if (std::optional<Result<QPixmap>> kept = decoded.Unchanged(path)) return std::move(*kept);
    const std::int64_t readAt = SystemClockNow();
    FileIdentity identity;
    const Result<std::string> bytes = ReadSmallFile(path, kMaxPictureBytes, &identity);
    if (!bytes) {
        decoded.Unread(path);
        return Failure{path, bytes.Error().reason};
    }
    return decoded.Decode(path, *bytes, identity, readAt);
}

// The line that tells why the file gives no picture.
std::string RefusalLine(const Failure& failure, std::string_view pictureName) {
    return "KIVO: cannot read the picture " + failure.path + " (" + failure.reason + "); showing the built-in " +
           std::string(pictureName) + " picture\n";
}
}  // namespace

const QPixmap& StepPictures::Get(std::string_view pictureName) {
    if (!last_ || last_->name != pictureName) {
        last_ = nullptr;
        for (Read& read : read_)
            if (read.name == pictureName) {
                last_ = &read;
                break;
            }
    }
    if (!last_) {
        Read read{std::string(pictureName), {}, {}};
        if (const Result<QPixmap> picture = ReadTilePicture(paths_.PathOf(pictureName), decoded_); picture) {
            read.picture = *picture;
        } else {
            read.picture = BuiltInPicture(pictureName);
            read.refusal = RefusalLine(picture.Error(), pictureName);
        }
        last_ = &read_.emplace_back(std::move(read));
    }
    if (!last_->refusal.empty()) std::fputs(last_->refusal.c_str(), stderr);
    return last_->picture;
}

}  // namespace kivo
