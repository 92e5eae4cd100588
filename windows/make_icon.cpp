// Build-machine tool: writes the program's Windows icon file from the About box's icon.
// The 32 x 32 picture goes in as it is, in its sixteen colours; a 16 x 16 and a 256 x 256 copy,
// scaled without smoothing, serve the small and large views of the Windows shell.
#include <QBuffer>
#include <QImage>
#include <QSaveFile>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ui/icon/IconPicture.h"

namespace {

using Bytes = std::vector<unsigned char>;

void Put16(Bytes& out, unsigned value) {
    out.push_back(value & 0xff);
    out.push_back((value >> 8) & 0xff);
}
void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// A 4-bit device-independent bitmap as icon files hold it: header with double height, palette,
// colour rows bottom-up, then an all-opaque mask.
Bytes FourBitEntry(const QImage& image) {
    const int width = image.width(), height = image.height();
    const int colourRow = ((width * 4 + 31) / 32) * 4, maskRow = ((width + 31) / 32) * 4;
    Bytes out;
    Put32(out, 40);
    Put32(out, width);
    Put32(out, height * 2);
    Put16(out, 1);
    Put16(out, 4);
    Put32(out, 0);
    Put32(out, (colourRow + maskRow) * height);
    for (int i = 0; i < 4; ++i) Put32(out, 0);
    const QList<QRgb> table = image.colorTable();
    for (int i = 0; i < 16; ++i) {
        const QRgb colour = i < table.size() ? table[i] : 0;
        out.insert(out.end(), {static_cast<unsigned char>(qBlue(colour)), static_cast<unsigned char>(qGreen(colour)),
                               static_cast<unsigned char>(qRed(colour)), 0});
    }
    for (int y = height - 1; y >= 0; --y) {
        Bytes row(colourRow, 0);
        for (int x = 0; x < width; ++x) row[x / 2] |= (image.pixelIndex(x, y) & 0xf) << (x % 2 ? 0 : 4);
        out.insert(out.end(), row.begin(), row.end());
    }
    out.insert(out.end(), static_cast<std::size_t>(maskRow) * height, 0);
    return out;
}

Bytes PngEntry(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return Bytes(png.begin(), png.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }
    const QImage icon = kivo::AboutIcon();
    const QImage small = kivo::AboutIconAt(16), large = kivo::AboutIconAt(256);
    const std::vector<std::pair<QImage, Bytes>> entries = {
        {small, FourBitEntry(small)}, {icon, FourBitEntry(icon)}, {large, PngEntry(large)}};

    Bytes file;
    Put16(file, 0);
    Put16(file, 1);  // an icon, not a cursor
    Put16(file, static_cast<unsigned>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (const auto& [image, data] : entries) {
        const bool png = image.width() >= 256;
        file.push_back(image.width() & 0xff);  // 0 stands for 256
        file.push_back(image.height() & 0xff);
        file.push_back(png ? 0 : 16);
        file.push_back(0);
        Put16(file, 1);
        Put16(file, png ? 32 : 4);
        Put32(file, static_cast<std::uint32_t>(data.size()));
        Put32(file, offset);
        offset += static_cast<std::uint32_t>(data.size());
    }
    for (const auto& entry : entries) file.insert(file.end(), entry.second.begin(), entry.second.end());

    QSaveFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size())) !=
            static_cast<qint64>(file.size()) ||
        !out.commit()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
