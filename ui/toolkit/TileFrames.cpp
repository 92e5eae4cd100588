/*
 * Builds the board and palette frames, each a group box holding one widget for its whole grid, at
 * places fixed in twips. The client owns each frame, so the returned pointers must not outlive it.
 */
#include "TileFrames.h"

#include <QGroupBox>

#include "Geometry.h"
#include "Palette.h"
#include "Pictures.h"
#include "TileBoard.h"
#include "TilePalette.h"

namespace kivo {

TileBoard* BuildBoard(QWidget* client, const QPixmap& picture, std::string_view pictureName) {
    auto* frame = new QGroupBox(QStringLiteral("Board"), client);
    frame->setObjectName("Frame2");
    frame->setGeometry(TwipsRect(120, 120, 6735, 4695));
    auto* board = new TileBoard(frame, picture, pictureName);
    board->setObjectName("Board");
    board->move(TwipsPoint(120, 240));
    return board;
}

TilePalette* BuildPalette(QWidget* client, QPoint frameTwips) {
    auto* frame = new QGroupBox(QStringLiteral("Tiles"), client);
    frame->setObjectName("Frame1");
    frame->setGeometry(TwipsRect(frameTwips.x(), frameTwips.y(), 1095, 4095));
    auto* palette = new TilePalette(frame, Palette());
    palette->setObjectName("Tile");
    palette->move(TwipsPoint(120, 240));
    return palette;
}

// BuildPalette here sets no pictures, so this is a separate step after it. It covers slots 0 to
// kSlotCount - 1.
void ShowBuiltInPictures(TilePalette* palette) {
    for (int slot = 0; slot < kSlotCount; ++slot) palette->SetPicture(slot, BuiltInPicture(SlotInfo(slot).picture));
}

}  // namespace kivo
