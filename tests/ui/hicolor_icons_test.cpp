// The icon the desktop shows for the installed program (its menu entry, its level files) is the
// picture its windows show, pixel for pixel, at every size of the hicolor theme.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>

#include "ui/frmAbout.h"
#include "ui/icon/IconPicture.h"

using namespace kivo;

namespace {

QImage Opaque(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

TEST(HicolorIcons, EverySizeIsTheWindowsPicture) {
    const QIcon windows = ProgramIcon();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        const QImage file(QStringLiteral(KIVO_HICOLOR_DIR "/%1x%1/apps/" KIVO_APP_ID ".png").arg(side));
        ASSERT_FALSE(file.isNull());
        EXPECT_EQ(file.size(), QSize(side, side));
        EXPECT_EQ(Opaque(file), Opaque(AboutIconAt(side)));
        // Where the windows carry a picture of that size, it is the same.
        if (windows.availableSizes().contains(QSize(side, side))) {
            EXPECT_EQ(Opaque(file), Opaque(windows.pixmap(side).toImage()));
        }
    }
    EXPECT_TRUE(windows.availableSizes().contains(QSize(32, 32)));
}

}  // namespace
