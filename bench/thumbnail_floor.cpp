// The floor of a level's thumbnail: the least any program does for the same PNG. It reads the
// level's codes with the plainest scan (every number in the text after "level", row by row), draws
// each cell's picture from the same Pic folder into a board of 24-pixel cells, scales it smoothly
// to the size and writes the PNG; no window system, no checks of the level's rules.
//   thumbnail_floor LEVEL PIC_FOLDER OUT.png SIZE
#include <QImage>
#include <QPainter>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "model/TileCode.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int size = std::atoi(argv[4]);
    QImage board(18 * 24, 12 * 24, QImage::Format_RGB32);
    board.fill(Qt::lightGray);
    QPainter painter(&board);
    std::map<int, QImage> pictures;
    int cell = 0;
    for (std::size_t at = text.find("level"); at < text.size() && cell < 18 * 12; ++at) {
        if (!std::isdigit(static_cast<unsigned char>(text[at]))) continue;
        const int code = std::atoi(text.c_str() + at);
        while (at + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[at + 1]))) ++at;
        if (!pictures.count(code)) {
            const std::string_view name = kivo::PictureName(code).value_or("blank");
            pictures[code] = QImage(QString::fromLocal8Bit(argv[2]) + "/" +
                                    QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) + ".BMP");
        }
        painter.drawImage(cell % 18 * 24 + 2, cell / 18 * 24 + 2, pictures[code]);
        ++cell;
    }
    painter.end();
    const QImage small = board.scaled(size, size * 12 / 18, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
