// The icons the desktop shows for the installed program and its level files, as the build wrote
// them for the hicolor theme: at every size a picture of that size with a transparent surround,
// the design of the title bar's small board (a wall all round, the red ball, the yellow player and
// the blue exit on white), its circles with smooth edges from 48 pixels up.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

namespace {

const QRgb kWall = qRgb(128, 128, 128), kFloor = qRgb(255, 255, 255), kBall = qRgb(255, 0, 0),
           kPlayer = qRgb(255, 255, 0), kExit = qRgb(0, 0, 255);

QImage Icon(const char* kind, const QString& name, int side) {
    return QImage(QStringLiteral(KIVO_HICOLOR_DIR "/%1x%1/%2/%3.png").arg(side).arg(kind, name));
}

// The colour at a point of the board's 32-unit design, the board lying in `area`.
QRgb At(const QImage& icon, const QRectF& area, qreal x, qreal y) {
    const qreal unit = area.width() / 32;
    return icon.pixel(static_cast<int>(area.x() + x * unit), static_cast<int>(area.y() + y * unit));
}

// The board's parts where the design puts them: the middle of the wall's left band and of its top
// band, the floor's middle, the centres of the ball, the player and the exit.
void ExpectTheBoard(const QImage& icon, const QRectF& area) {
    const struct {
        const char* part;
        qreal x, y;
        QRgb colour;
    } parts[] = {
        {"wall, left", 2, 16, kWall}, {"wall, top", 16, 2, kWall},     {"floor", 20, 8, kFloor},
        {"ball", 10, 10, kBall},      {"player", 21.5, 19.5, kPlayer}, {"exit", 10.5, 22.5, kExit},
    };
    for (const auto& part : parts) {
        SCOPED_TRACE(part.part);
        EXPECT_EQ(At(icon, area, part.x, part.y), part.colour);
    }
}

// The pixels around the ball whose colour lies strictly between the ball's red and the white
// floor: the edge of a circle drawn smoothly, none where it is made of whole-pixel steps.
int BlendedAroundTheBall(const QImage& icon, const QRectF& area) {
    const qreal unit = area.width() / 32;
    const QRect box = QRectF(area.x() + 5 * unit, area.y() + 5 * unit, 10 * unit, 10 * unit).toRect();
    int blended = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QRgb pixel = icon.pixel(x, y);
            if (qRed(pixel) == 255 && qGreen(pixel) > 0 && qGreen(pixel) < 255 && qGreen(pixel) == qBlue(pixel))
                ++blended;
        }
    return blended;
}

const int kSides[] = {16, 32, 48, 64, 128, 256};

TEST(HicolorIcons, TheProgramsIconIsTheBoardWithSmoothCircles) {
    for (const int side : kSides) {
        SCOPED_TRACE(side);
        const QImage icon = Icon("apps", KIVO_APP_ID, side);
        ASSERT_FALSE(icon.isNull());
        ASSERT_EQ(icon.size(), QSize(side, side));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // The rounded corner, and from 48 pixels the margin, let the desktop show through.
        EXPECT_LT(qAlpha(icon.pixel(0, 0)), 255);
        EXPECT_LT(qAlpha(icon.pixel(side - 1, side - 1)), 255);
        const qreal margin = side >= 48 ? side / 32 : 0;
        if (margin > 0) {
            EXPECT_EQ(qAlpha(icon.pixel(side / 2, 0)), 0);
            EXPECT_EQ(qAlpha(icon.pixel(0, side / 2)), 0);
        }
        const QRectF board(margin, margin, side - 2 * margin, side - 2 * margin);
        ExpectTheBoard(icon, board);
        if (side >= 48) {
            // Half the ball's circumference, in pixels, at the least.
            const double circumference = M_PI * 8 * board.width() / 32;
            EXPECT_GE(BlendedAroundTheBall(icon, board), circumference / 2);
        }
    }
}

TEST(HicolorIcons, TheLevelFilesIconIsASheetShowingTheBoard) {
    for (const int side : kSides) {
        SCOPED_TRACE(side);
        const QImage icon = Icon("mimetypes", KIVO_LEVEL_ICON, side);
        ASSERT_FALSE(icon.isNull());
        ASSERT_EQ(icon.size(), QSize(side, side));
        EXPECT_TRUE(icon.hasAlphaChannel());
        // Beside the sheet, and above its folded corner (at 27, 2 of the 32 units), the desktop
        // shows through.
        const QPoint corner(27 * side / 32, 2 * side / 32);
        for (const QPoint outside : {QPoint(0, side / 2), QPoint(side - 1, side / 2), corner}) {
            SCOPED_TRACE(testing::Message() << outside.x() << "," << outside.y());
            EXPECT_EQ(qAlpha(icon.pixel(outside)), 0);
        }
        // The sheet itself is opaque, and the board lies on it, 16 of the 32 units from (8, 12).
        EXPECT_EQ(qAlpha(icon.pixel(side / 2, side - 1 - side / 16)), 255);
        const qreal unit = side / 32.0;
        const QRectF board(std::round(8 * unit), std::round(12 * unit), std::round(16 * unit), std::round(16 * unit));
        if (side >= 32) ExpectTheBoard(icon, board);
        if (side >= 128) {
            EXPECT_GE(BlendedAroundTheBall(icon, board), M_PI * 8 * board.width() / 32 / 2);
        }
    }
}

}  // namespace
