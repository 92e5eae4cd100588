#include "ui/widgets/TileFrames.h"

#include <QGroupBox>
#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include "model/Palette.h"
#include "ui/widgets/Geometry.h"
#include "ui/widgets/Pictures.h"
#include "ui/widgets/TileBoard.h"
#include "ui/widgets/TilePalette.h"

namespace kivo {

namespace {
// A group box that draws itself in bands of a few dozen device pixel rows. Qt's raster painter
// splits a fill of more than 96 spans (rows, or pieces of rows beside a child) across the global
// thread pool, which it starts on first use and waits for: for the frame of a group box that is
// the only such fill at start-up, and starting and waking those threads costs more than the
// drawing, on a busy machine many times more. A band stays below that size; the pixels are the
// same.
class BandedGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override {
        QStylePainter painter(this);
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect area = event->rect();
        const int rows = std::max(1, static_cast<int>(kBandDeviceRows / devicePixelRatioF()));
        for (int top = area.top(); top <= area.bottom(); top += rows) {
            painter.setClipRect(QRect(area.left(), top, area.width(), rows));
            painter.drawComplexControl(QStyle::CC_GroupBox, option);
        }
    }

private:
    // Two pieces a row beside the board or palette: 80 spans, below the 96 that Qt splits.
    static constexpr int kBandDeviceRows = 40;
};
}  // namespace

TileBoard* BuildBoard(QWidget* client, const QPixmap& picture, std::string_view pictureName) {
    auto* frame = new BandedGroupBox(QStringLiteral("Board"), client);
    frame->setObjectName("Frame2");
    frame->setGeometry(TwipsRect(120, 120, 6735, 4695));
    auto* board = new TileBoard(frame, picture, pictureName);
    board->setObjectName("Board");
    board->move(TwipsPoint(120, 240));
    return board;
}

TilePalette* BuildPalette(QWidget* client, QPoint frameTwips) {
    auto* frame = new BandedGroupBox(QStringLiteral("Tiles"), client);
    frame->setObjectName("Frame1");
    frame->setGeometry(TwipsRect(frameTwips.x(), frameTwips.y(), 1095, 4095));
    auto* palette = new TilePalette(frame, Palette());
    palette->setObjectName("Tile");
    palette->move(TwipsPoint(120, 240));
    return palette;
}

void ShowBuiltInPictures(TilePalette* palette) {
    for (int slot = 0; slot < kSlotCount; ++slot) palette->SetPicture(slot, BuiltInPicture(SlotInfo(slot).picture));
}

}  // namespace kivo
