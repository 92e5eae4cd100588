// Tile pictures from their files, and how a picture button draws them.
#include <QBuffer>
#include <QGroupBox>
#include <QTest>

#include "BmpPicture.h"
#include "EditorFixture.h"
#include "PictureButton.h"

namespace kivo::testing_support {
namespace {

// Four pixels of different colours in two rows of two, each row padded from 6 to 8 bytes.
std::string TwoByTwoBmp(bool topRowFirst) {
    std::string bytes = ReadBytes(std::filesystem::path(KIVO_PIC_DIR) / "dirt.BMP").substr(0, 54);
    const auto put = [&bytes](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
    };
    put(2, 54 + 16);
    put(18, 2);
    put(22, topRowFirst ? static_cast<std::uint32_t>(-2) : 2u);
    put(34, 16);
    const std::string top = std::string(
        "\x00\x00\xff"
        "\x00\xff\x00"
        "\x00\x00",
        8);  // red, green
    const std::string bottom = std::string(
        "\xff\x00\x00"
        "\xff\xff\xff"
        "\x00\x00",
        8);  // blue, white
    return bytes + (topRowFirst ? top + bottom : bottom + top);
}

std::string QtEncoded(const QImage& image, const char* format) {
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return encoded.toStdString();
}

QImage AsImage(const BmpPixels& pixels) {
    QImage image(pixels.width, pixels.height, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixel(x, y, pixels.rgb[static_cast<std::size_t>(y) * pixels.width + x]);
    return image;
}

// The sixteen files of Pic/: 24-bit BMPs of 20 by 20 pixels, decoded as Qt reads them and the same
// as the built-in copies.
TEST(BmpPicture, ShippedPicturesAre24BitTilesDecodedAsQtReadsThemAndAsBuiltIn) {
    for (const TileInfo& tile : kCatalogue) {
        const std::filesystem::path path = std::filesystem::path(KIVO_PIC_DIR) / (std::string(tile.picture) + ".BMP");
        SCOPED_TRACE(path.string());
        const std::string bytes = ReadBytes(path);
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes.substr(0, 2), "BM");
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 24);  // bits per pixel
        const std::optional<BmpPixels> pixels = DecodeBmp24(bytes);
        ASSERT_TRUE(pixels.has_value());
        EXPECT_EQ(AsImage(*pixels).size(), QSize(20, 20));
        EXPECT_EQ(AsImage(*pixels),
                  QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(AsImage(*pixels), BuiltIn(tile.picture)) << "built-in copy differs";
    }
    EXPECT_EQ(BuiltIn("blank"), Plain(qRgb(255, 255, 255)));
}

TEST(BmpPicture, RowOrderAndRowPadding) {
    for (bool topRowFirst : {false, true}) {
        SCOPED_TRACE(topRowFirst ? "top row first" : "bottom row first");
        const std::optional<BmpPixels> pixels = DecodeBmp24(TwoByTwoBmp(topRowFirst));
        ASSERT_TRUE(pixels.has_value());
        EXPECT_EQ(pixels->width, 2);
        EXPECT_EQ(pixels->height, 2);
        EXPECT_EQ(pixels->rgb, (std::vector<std::uint32_t>{0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}));
    }
    QImage stripes(3, 5, QImage::Format_RGB32);  // 9 bytes a row, padded to 12
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) stripes.setPixel(x, y, qRgb(40 * x, 50 * y, 7));
    const std::string odd = QtEncoded(stripes, "BMP");
    ASSERT_TRUE(DecodeBmp24(odd).has_value());
    EXPECT_EQ(AsImage(*DecodeBmp24(odd)), stripes);
}

TEST(BmpPicture, AnythingButAWholeUncompressed24BitBitmapIsLeftAlone) {
    const std::string good = TwoByTwoBmp(false);
    const auto with = [&good](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    const auto withHeight = [&good](std::uint32_t height) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[22 + i] = static_cast<char>(height >> (8 * i) & 0xff);
        return bytes;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"header only", good.substr(0, 54)},
        {"last row cut short", good.substr(0, good.size() - 1)},
        {"not BM", with(0, 'X')},
        {"8 bits a pixel", with(28, 8)},
        {"run-length compressed", with(30, 1)},
        {"no width", with(18, 0)},
        {"negative width", with(21, '\x80')},
        {"no height", with(22, 0)},
        {"huge height", with(24, 1)},
        {"height of INT_MIN", withHeight(0x80000000u)},
        {"pixels said to start inside the header", with(10, 20)},
        {"pixels said to start past the end", with(11, 1)},
        {"info header too small", with(14, 12)},
        {"two planes", with(26, 2)},
    };
    for (const auto& [what, bytes] : cases) EXPECT_FALSE(DecodeBmp24(bytes).has_value()) << what;
}

using PictureFiles = EditorFixture;

// A 24-bit BMP of a plain colour, as the tile files are.
std::string PlainBmp(QRgb colour, int width = kPictureSize, int height = kPictureSize) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return QtEncoded(image, "BMP");
}

// Every picture at the limits still allowed is shown: a file of exactly 1 MiB, pictures of 256 by
// 256 pixels in both the program's BMP and a form Qt reads.
TEST_F(PictureFiles, OtherPictureFormsAndPicturesAtTheLimitsAreRead) {
    QImage indexed(kPictureSize, kPictureSize, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    indexed.fill(1);
    WriteBytes(PicturePath("rock"), QtEncoded(indexed, "BMP"));               // 8-bit BMP
    WriteBytes(PicturePath("ball"), QtEncoded(Plain(qRgb(1, 2, 3)), "PNG"));  // PNG under a BMP name
    const std::string bmp = PlainBmp(qRgb(4, 5, 6));
    WriteBytes(PicturePath("dirt"), bmp + std::string((1 << 20) - bmp.size(), '\0'));  // 1 MiB exactly
    WriteBytes(PicturePath("wall2"), PlainBmp(qRgb(7, 8, 9), 256, 256));
    QImage png(256, 256, QImage::Format_RGB32);
    png.fill(qRgb(10, 11, 12));
    WriteBytes(PicturePath("player"), QtEncoded(png, "PNG"));
    Start();
    EXPECT_EQ(Shown(editor->Slot(14)), Plain(qRgb(7, 8, 9)));
    EXPECT_EQ(Shown(editor->Slot(12)), Plain(qRgb(10, 11, 12)));
    EXPECT_EQ(Shown(editor->Slot(13)), Plain(qRgb(200, 100, 0)));
    EXPECT_EQ(Shown(editor->Slot(0)), Plain(qRgb(1, 2, 3)));
    EXPECT_EQ(Shown(editor->Slot(2)), Plain(qRgb(4, 5, 6)));
}

// A picture file that cannot be used is reported on standard error with its path and why, and the
// built-in picture stands in, and start-up does not run out of memory (a FIFO and a device: the
// POSIX tests).
struct UnusablePicture {
    const char* name;
    std::function<void(const std::filesystem::path& picture)> make;
    const char* reason;
};

void PrintTo(const UnusablePicture& c, std::ostream* out) { *out << c.name; }

class UnusablePictureFiles : public EditorFixture, public testing::WithParamInterface<UnusablePicture> {};

TEST_P(UnusablePictureFiles, AreReportedAndStoodInFor) {
    const auto picture = PicturePath("dirt");
    std::filesystem::remove(picture);
    GetParam().make(picture);
    testing::internal::CaptureStderr();
    Start();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Shown(editor->Slot(2)), BuiltIn("dirt"));
    EXPECT_NE(errors.find(picture.string() + " (" + GetParam().reason), std::string::npos) << errors;
}

std::string PlainFile(int side, const char* format) {
    return QtEncoded(Plain(qRgb(9, 9, 9)).scaled(side, side).convertToFormat(QImage::Format_RGB888), format);
}

// A tile's BMP with one header field changed.
std::string BmpWith(std::size_t at, std::uint32_t value, int size) {
    std::string bytes = PlainBmp(qRgb(9, 9, 9));
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
    return bytes;
}

void Write(const std::filesystem::path& at, const std::string& bytes) { WriteBytes(at, bytes); }

// An 8-bit BMP of side by side pixels, as Qt writes one.
std::string IndexedBmp(int side) {
    QImage indexed(side, side, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
    indexed.fill(1);
    return QtEncoded(indexed, "BMP");
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusablePictureFiles,
    testing::Values(
        UnusablePicture{"Folder", [](const auto& at) { std::filesystem::create_directory(at); }, "not a regular file"},
        UnusablePicture{
            "FileFarLargerThanATile",
            [](const auto& at) { WriteBytes(at, PlainFile(kPictureSize, "BMP") + std::string(2 << 20, '\0')); },
            "a file of 2098406 bytes, more than the 1048576"},
        UnusablePicture{"BmpFarLargerThanATile", [](const auto& at) { WriteBytes(at, PlainFile(300, "BMP")); },
                        "a picture of 300 by 300 pixels, more than the 256 by 256"},
        UnusablePicture{"PngFarLargerThanATile", [](const auto& at) { WriteBytes(at, PlainFile(1024, "PNG")); },
                        "a picture of 1024 by 1024 pixels, more than the 256 by 256"},
        UnusablePicture{"OneByteMoreThanAllowed",
                        [](const auto& at) { Write(at, PlainBmp(qRgb(9, 9, 9)) + std::string((1 << 20) - 1253, 'x')); },
                        "a file of 1048577 bytes, more than the 1048576"},
        UnusablePicture{"NarrowButTallBmp", [](const auto& at) { Write(at, PlainBmp(qRgb(9, 9, 9), 1, 300)); },
                        "a picture of 1 by 300 pixels, more than the 256 by 256"},
        // Measured by its header alone: decoded, it would be a picture of 2.7 GB.
        UnusablePicture{"HeaderOfAHugePicture",
                        [](const auto& at) { Write(at, "P6\n30000 30000\n255\n" + std::string(300, 'x')); },
                        "a picture of 30000 by 30000 pixels, more than the 256 by 256"},
        // Qt's reader would show what a cut-off or misread BMP lacks from whatever memory follows.
        UnusablePicture{"BmpCutAfter100Bytes",
                        [](const auto& at) { Write(at, PlainBmp(qRgb(9, 9, 9)).substr(0, 100)); },
                        "a BMP file cut short: 46 of its 1200 bytes of pixels"},
        UnusablePicture{"BmpCutInItsHeader", [](const auto& at) { Write(at, PlainBmp(qRgb(9, 9, 9)).substr(0, 30)); },
                        "a BMP file cut short in its header"},
        UnusablePicture{"BmpSaying32BitsOver24BitPixels", [](const auto& at) { Write(at, BmpWith(28, 32, 2)); },
                        "a BMP file cut short: 1200 of its 1600 bytes of pixels"},
        UnusablePicture{"BmpSayingItIsPackedOver24BitPixels", [](const auto& at) { Write(at, BmpWith(30, 1, 4)); },
                        "a BMP of 24 bits a pixel with compression 1"},
        UnusablePicture{"BmpWithTwoPlanes", [](const auto& at) { Write(at, BmpWith(26, 2, 2)); },
                        "a BMP with 2 planes"},
        // Its colour table would be read from its pixels.
        UnusablePicture{"BmpSaying8BitsOver24BitPixels", [](const auto& at) { Write(at, BmpWith(28, 8, 2)); },
                        "a BMP whose pixels are said to start at byte 54"},
        // Rows of 3 bytes padded to 4: the last row lacks only its padding.
        UnusablePicture{"EightBitBmpCutByAByte",
                        [](const auto& at) { Write(at, IndexedBmp(3).substr(0, IndexedBmp(3).size() - 1)); },
                        "a BMP file cut short: 11 of its 12 bytes of pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

// The colour at a point of what the button shows on screen.
QRgb Pixel(QWidget* widget, int x, int y) { return widget->grab().toImage().pixel(x, y); }

class PictureButtonLook : public testing::Test {
protected:
    QWidget window;
    PictureButton* button = new PictureButton(&window);
    const QRgb red = qRgb(255, 0, 0);
    void SetUp() override {
        button->setGeometry(0, 0, 25, 25);
        button->setIconSize({kPictureSize, kPictureSize});
        button->SetPicture(QPixmap::fromImage(Plain(red)));
        button->setFocusPolicy(Qt::NoFocus);  // the focus test gives it back
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QRgb Colour(QPalette::ColorRole role) const { return button->palette().color(role).rgb(); }
};

TEST_F(PictureButtonLook, RaisedWithThePictureCentred) {
    EXPECT_EQ(Pixel(button, 0, 0), Colour(QPalette::Light));
    EXPECT_EQ(Pixel(button, 24, 24), Colour(QPalette::Shadow));
    EXPECT_EQ(Pixel(button, 23, 23), Colour(QPalette::Dark));
    for (const QPoint corner : {QPoint(2, 2), QPoint(21, 2), QPoint(2, 21), QPoint(21, 21)})
        EXPECT_EQ(Pixel(button, corner.x(), corner.y()), red) << corner.x() << "," << corner.y();
    EXPECT_EQ(Pixel(button, 22, 22), Colour(QPalette::Button));
}

TEST_F(PictureButtonLook, SunkenWithThePictureMovedWhileDownOrChecked) {
    for (const char* state : {"down", "checked"}) {
        SCOPED_TRACE(state);
        const bool checked = std::string_view(state) == "checked";
        button->setCheckable(checked);
        button->setDown(!checked);
        button->setChecked(checked);
        EXPECT_EQ(Pixel(button, 0, 0), Colour(QPalette::Shadow));
        EXPECT_EQ(Pixel(button, 1, 1), Colour(QPalette::Dark));
        EXPECT_EQ(Pixel(button, 24, 24), Colour(QPalette::Light));
        EXPECT_EQ(Pixel(button, 23, 23), Colour(QPalette::Midlight));
        EXPECT_EQ(Pixel(button, 22, 22), red);
        const QColor face = Pixel(button, 2, 2);
        if (!checked) {
            EXPECT_EQ(face.rgb(), Colour(QPalette::Button));
        } else {  // the pressed face: light, tinted towards the selection colour
            const QColor light = Colour(QPalette::Light), tint = Colour(QPalette::Highlight);
            EXPECT_NE(face.rgb(), light.rgb());
            for (const auto channel : {&QColor::red, &QColor::green, &QColor::blue}) {
                const int low = std::min((light.*channel)(), (tint.*channel)());
                const int high = std::max((light.*channel)(), (tint.*channel)());
                EXPECT_TRUE((face.*channel)() >= low && (face.*channel)() <= high) << face.name().toStdString();
            }
            EXPECT_EQ(Pixel(button, 12, 2), face.rgb()) << "along the top";
            EXPECT_EQ(Pixel(button, 2, 12), face.rgb()) << "and down the left";
        }
        button->setDown(false);
        button->setChecked(false);
    }
}

TEST_F(PictureButtonLook, FocusIsADottedRingInsideThePictureAndADisabledPictureIsGreyed) {
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    const QImage shown = button->grab().toImage();
    const QRgb one = Colour(QPalette::Button), other = Colour(QPalette::ButtonText);
    for (int i = 3; i <= 20; ++i)  // the ring, its pixels taking turns
        for (const QPoint at : {QPoint(i, 3), QPoint(i, 20), QPoint(3, i), QPoint(20, i)}) {
            SCOPED_TRACE(testing::Message() << at.x() << "," << at.y());
            EXPECT_TRUE(shown.pixel(at) == one || shown.pixel(at) == other);
            const QPoint along = at.y() == 3 || at.y() == 20 ? QPoint(1, 0) : QPoint(0, 1);
            if (at.x() < 20 && at.y() < 20) {
                EXPECT_NE(shown.pixel(at), shown.pixel(at + along));
            }
        }
    EXPECT_EQ(shown.pixel(2, 12), red) << "the picture's own edge stays";
    EXPECT_EQ(shown.pixel(4, 12), red);
    EXPECT_EQ(shown.pixel(1, 12), Colour(QPalette::Midlight)) << "the button's edge stays";
    button->clearFocus();
    button->setEnabled(false);
    EXPECT_NE(Pixel(button, 12, 12), red);
    button->setEnabled(true);
    button->SetPicture(QPixmap::fromImage(Plain(qRgb(0, 0, 255))));
    EXPECT_EQ(Pixel(button, 12, 12), qRgb(0, 0, 255)) << "a new picture is drawn, not the one kept from before";
}

// Counts the paint events a set of widgets receive.
class PaintCounter : public QObject {
public:
    std::map<const QObject*, int> paints;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
};

using BoardRepaint = EditorFixture;

TEST_F(BoardRepaint, AClickRepaintsTheCellAloneNotTheFrameOrItsNeighbours) {
    Start();
    ChooseSlot(2);
    ClickCell(5, 5);
    QCoreApplication::processEvents();
    PaintCounter counter;
    auto* board = editor->findChild<QGroupBox*>("Frame2");
    QWidget* const neighbours[] = {editor->Cell(5, 6), editor->Cell(7, 6), editor->Cell(6, 5), editor->Cell(6, 7)};
    QWidget* watched[] = {editor.get(), board, editor->Cell(6, 6), editor->Cell(5, 5)};
    for (QWidget* widget : watched) widget->installEventFilter(&counter);
    for (QWidget* widget : neighbours) widget->installEventFilter(&counter);
    ClickCell(6, 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(editor->Cell(6, 6)), Plain(FileColour("dirt")));
    EXPECT_GE(counter.paints[editor->Cell(6, 6)], 1);
    EXPECT_GE(counter.paints[editor->Cell(5, 5)], 1) << "the cell that lost the focus";
    EXPECT_EQ(counter.paints[editor.get()], 0);
    EXPECT_EQ(counter.paints[board], 0);
    for (QWidget* neighbour : neighbours)
        EXPECT_EQ(counter.paints[neighbour], 0) << neighbour->accessibleName().toStdString();
}

}  // namespace
}  // namespace kivo::testing_support
