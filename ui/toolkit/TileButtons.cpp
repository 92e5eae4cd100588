#include "TileButtons.h"

#include "Geometry.h"
#include "Palette.h"
#include "PictureButton.h"
#include "Pictures.h"

namespace kivo {

namespace {
constexpr int kButtonTwips = 375, kBoardPitchTwips = 360;

void SetUpPictureButton(PictureButton* button, const QPixmap& picture, QRect place) {
    button->setGeometry(place);
    button->SetPicture(picture);
    button->setIconSize({kPictureSize, kPictureSize});
}
}  // namespace

QString TileWords(std::string_view pictureName) {
    const std::string_view name = TileName(pictureName);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

void DescribeCell(QAbstractButton* cell, std::string_view pictureName) {
    cell->setAccessibleName(QStringLiteral("Row %1, column %2: %3")
                                .arg(cell->property("row").toInt())
                                .arg(cell->property("column").toInt())
                                .arg(TileWords(pictureName)));
}

void DescribeSlot(QAbstractButton* slot) {
    QString text = TileWords(SlotInfo(slot->property("index").toInt()).picture);
    if (!slot->isEnabled())
        text += QStringLiteral(", unavailable");
    else if (slot->isChecked())
        text += QStringLiteral(", selected");
    slot->setAccessibleName(text);
}

// Each row of buttons sits in a strip of its own inside the frame, so that Qt, finding out which
// neighbours overlap a button it repaints, looks at that row, not at all 216 buttons. A strip is
// one pitch high, cutting off the bottom pixel row that the next row's buttons cover anyway, so
// strips never overlap. The strips paint nothing; the buttons cover them.
BoardCells BuildBoard(QWidget* client) {
    auto* frame = new QGroupBox(QStringLiteral("Board"), client);
    frame->setObjectName("Frame2");
    frame->setGeometry(TwipsRect(120, 120, 6735, 4695));
    const QPixmap blank = BuiltInPicture("blank");
    BoardCells cells{};
    for (int row = LevelGrid::kFirstRow; row <= LevelGrid::kLastRow; ++row) {
        const int height = row == LevelGrid::kLastRow ? kButtonTwips : kBoardPitchTwips;
        auto* strip = new QWidget(frame);
        strip->setGeometry(TwipsRect(120, 240 + kBoardPitchTwips * (row - 1),
                                     kBoardPitchTwips * LevelGrid::kLastColumn + kButtonTwips, height));
        for (int column = 0; column <= LevelGrid::kLastColumn; ++column) {
            auto* cell = new PictureButton(strip);
            cell->setObjectName(QStringLiteral("Board%1").arg(row));
            cell->setProperty("row", row);
            cell->setProperty("column", column);
            cell->setProperty("index", column);
            SetUpPictureButton(cell, blank, TwipsRect(kBoardPitchTwips * column, 0, kButtonTwips, kButtonTwips));
            DescribeCell(cell, "blank");
            cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column)] = cell;
        }
    }
    return cells;
}

QButtonGroup* BuildPalette(QWidget* client, QPoint frameTwips) {
    auto* frame = new QGroupBox(QStringLiteral("Tiles"), client);
    frame->setObjectName("Frame1");
    frame->setGeometry(TwipsRect(frameTwips.x(), frameTwips.y(), 1095, 4095));
    auto* group = new QButtonGroup(frame);
    group->setExclusive(true);
    const Palette start;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const TileInfo& tile = SlotInfo(slot);
        auto* button = new PictureButton(frame);
        button->setObjectName("Tile");
        button->setProperty("index", slot);
        button->setCheckable(true);
        SetUpPictureButton(button, BuiltInPicture(tile.picture),
                           TwipsRect(tile.left, tile.top, kButtonTwips, kButtonTwips));
        button->setEnabled(start.Enabled(slot));
        button->setChecked(start.Selected(slot));
        DescribeSlot(button);
        // The group checks and clears its buttons itself; whoever enables one says so again.
        QObject::connect(button, &QAbstractButton::toggled, button, [button] { DescribeSlot(button); });
        group->addButton(button, slot);
    }
    return group;
}

}  // namespace kivo
