// Save Picture through the real window: the PNG holds, for every cell, the pixels the board shows
// there, at 96 DPI whatever the screen's scale (the suite also runs scaled by 1.5).
#include <QMenu>
#include <QTest>
#include <functional>

#include "tests/support/EditorFixture.h"
#include "tests/support/SampleLevels.h"
#include "tests/support/TextOf.h"
#include "ui/LevelPicture.h"
#include "ui/widgets/PngPicture.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr int kCell = 24;

QImage CellOf(const QImage& picture, Cell cell, int scale = 1) {
    return picture.copy((cell.column * kCell) * scale, (cell.row - 1) * kCell * scale, kCell * scale, kCell * scale);
}

class Picture : public EditorFixture {
protected:
    void SetUp() override {
        EditorFixture::SetUp();
        Start();
        const auto level = folder.Path() / "maze.x";
        WriteBytes(level, TextOf(EveryTileLevel()));
        editor->OpenFile(level.string());
        ASSERT_EQ(editor->Grid(), EveryTileLevel());
    }
    // The board as the screen shows it, at a scale of one.
    QImage BoardShown() const {
        const QImage shown = editor->Board()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal scale = editor->Board()->devicePixelRatioF();
        return scale == 1 ? shown : QImage();
    }
    QImage Saved() {
        const auto path = folder.Path() / "maze.png";
        std::filesystem::remove(path);
        toolkit.saveAnswers = {path.string()};
        Menu("mnuSavePicture")->trigger();
        QImage saved;
        EXPECT_TRUE(saved.load(QString::fromStdString(path.string()), "PNG")) << path;
        return saved.convertToFormat(QImage::Format_RGB32);
    }
};

TEST_F(Picture, EveryCellIsWhatTheBoardShowsThere) {
    ASSERT_FALSE(editor->Board()->hasFocus());  // no cell shows the focus
    const QImage saved = Saved();
    ASSERT_EQ(saved.size(), QSize(432, 288));
    EXPECT_EQ(toolkit.boxes.back(), (Box{"save", "maze.png", "Save Level Picture", folder.Str()}));
    const QImage shown = BoardShown();
    for (int row = 1; row <= 12; ++row)
        for (int column = 0; column <= 17; ++column) {
            const Cell cell{row, column};
            SCOPED_TRACE(testing::Message() << row << "," << column);
            // The tile's picture stands in the middle of the 25-pixel button, inside its edge.
            EXPECT_EQ(CellOf(saved, cell).copy(2, 2, kPictureSize, kPictureSize),
                      FilePicture(editor->Grid().At(row, column)));
            if (!shown.isNull()) {
                EXPECT_EQ(CellOf(saved, cell), CellOf(shown, cell));
            }
        }
}

// "kivo --picture" draws the board with no window; what it writes is what Save Picture writes of the
// same level, byte for byte, whatever the picture files hold: each file of its own, one changed
// since the editor started, one missing (the editor opens the level again after each change).
TEST_F(Picture, TheCommandLinesPictureIsSavePicturesByteForByte) {
    const auto level = folder.Path() / "maze.x";
    const auto saved = folder.Path() / "saved.png", written = folder.Path() / "written.png";
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"every tile's own file", [] {}},
        {"a picture changed", [this] { WritePicture("dirt", qRgb(3, 140, 77)); }},
        {"a picture missing", [this] { std::filesystem::remove(PicturePath("rock")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        testing::internal::CaptureStderr();
        editor->OpenFile(level.string());
        toolkit.saveAnswers = {saved.string()};
        Menu("mnuSavePicture")->trigger();
        ASSERT_EQ(WriteLevelPicture(folder.Str(), level.string(), written.string(), 1), 0);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadBytes(written), ReadBytes(saved));
    }
}

// The focus and a held cell are the editor's state, not the level's: the picture leaves them out.
TEST_F(Picture, TheFocusedCellIsPicturedAsAnyOther) {
    const QImage before = Saved();
    ClickCell(5, 5);
    ASSERT_TRUE(editor->Board()->hasFocus());
    EXPECT_EQ(Saved(), before.copy());
}

TEST_F(Picture, EnlargedEachPixelBecomesASquareOfItsColour) {
    const QImage picture = editor->Board()->Snapshot();
    for (const int scale : {2, 3, kMaxPictureScale}) {
        SCOPED_TRACE(scale);
        const QImage large = Enlarged(picture, scale);
        ASSERT_EQ(large.size(), picture.size() * scale);
        for (int y = 0; y < large.height(); y += 7)
            for (int x = 0; x < large.width(); x += 5)
                ASSERT_EQ(large.pixel(x, y), picture.pixel(x / scale, y / scale)) << x << "," << y;
    }
    QImage decoded;
    const std::string png = PngBytes(picture);
    ASSERT_TRUE(decoded.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), picture.convertToFormat(QImage::Format_RGB32));
}

// Each item of the Save menu has an access key of its own, so one key chooses it at once.
TEST_F(Picture, AltSThenIChoosesSavePictureAndPStillSavesToThePsp) {
    const auto choose = [this](Qt::Key key) {
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QTest::keyClick(editor.get(), Qt::Key_S, Qt::AltModifier);
        auto* menu = editor->findChild<QMenu*>("mnuSaveDrop");
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
        QTest::keyClick(menu, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 2000));
    };
    toolkit.boxes.clear();
    choose(Qt::Key_I);
    ASSERT_EQ(toolkit.boxes.size(), 1u);
    EXPECT_EQ(toolkit.boxes[0].title, "Save Level Picture");
    choose(Qt::Key_P);
    ASSERT_EQ(toolkit.boxes.size(), 3u);
    EXPECT_EQ(toolkit.boxes[1].title, "PSP Drive Letter Needed!");
}

}  // namespace
