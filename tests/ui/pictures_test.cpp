// Tile pictures from their files, and how a picture button draws them.
#include <QBuffer>
#include <QGroupBox>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "model/Palette.h"
#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "tests/support/EditorFixture.h"
#include "ui/widgets/BmpPicture.h"
#include "ui/widgets/PictureFace.h"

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

// A step reads each file once, at its first use: every cell of the step is given that one picture,
// also when the file changes during the step, and the next step reads the file afresh. A picture
// that cannot be read is told at each use, one line a cell or slot that shows the built-in one.
TEST_F(PictureFiles, AStepReadsEachFileOnceAndTheNextStepReadsItAgain) {
    const PicturePaths paths(PictureHome(folder.Str()), kNativePathStyle);
    DecodedPictures decoded;
    {
        StepPictures step(paths, decoded);
        const QPixmap first = step.Get("dirt");
        EXPECT_EQ(Shown(first), Plain(FileColour("dirt")));
        WritePicture("dirt", qRgb(7, 8, 9));
        EXPECT_EQ(step.Get("dirt").cacheKey(), first.cacheKey());
        EXPECT_EQ(Shown(step.Get("rock")), Plain(FileColour("rock")));
    }
    StepPictures next(paths, decoded);
    EXPECT_EQ(Shown(next.Get("dirt")), Plain(qRgb(7, 8, 9)));

    std::filesystem::remove(PicturePath("ball"));
    testing::internal::CaptureStderr();
    StepPictures missing(paths, decoded);
    for (int use = 0; use < 3; ++use) EXPECT_EQ(Shown(missing.Get("ball")), BuiltIn("ball"));
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 3) << told;
    EXPECT_NE(told.find("KIVO: cannot read the picture " + PicturePath("ball").string()), std::string::npos) << told;
}

// A picture kept from an earlier step shows only while its file is as it was read. The files are
// settled (written over two seconds before their read), so the kept pictures are trusted; each is
// then changed and the next step shows what it holds.
TEST_F(PictureFiles, AKeptPictureShowsOnlyWhileItsFileIsAsItWasRead) {
    const PicturePaths paths(PictureHome(folder.Str()), kNativePathStyle);
    DecodedPictures decoded;
    const QRgb changed = qRgb(7, 8, 9);
    QImage wider(kPictureSize + 1, kPictureSize, QImage::Format_RGB32);
    wider.fill(changed);
    const std::filesystem::path renamed = folder.Path() / "new.BMP";
    const struct {
        const char* what;
        const char* picture;
        std::function<void()> change;
        QImage shows;
    } cases[] = {
        {"unchanged", "dirt", [] {}, Plain(FileColour("dirt"))},
        {"rewritten in another size, its write time put back", "rock",
         [&] {
             const auto written = std::filesystem::last_write_time(PicturePath("rock"));
             WriteBytes(PicturePath("rock"), PlainBmp(changed, kPictureSize + 1));
             std::filesystem::last_write_time(PicturePath("rock"), written);
         },
         wider},
        {"rewritten in the same size", "ball", [&] { WritePicture("ball", changed); }, Plain(changed)},
        {"replaced by a file renamed onto it", "wall",
         [&] {
             WriteBytes(renamed, PlainBmp(changed));
             std::filesystem::rename(renamed, PicturePath("wall"));
         },
         Plain(changed)},
        {"removed and written again", "player",
         [&] {
             std::filesystem::remove(PicturePath("player"));
             WritePicture("player", changed);
         },
         Plain(changed)},
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    {
        StepPictures first(paths, decoded);
        for (const auto& c : cases) EXPECT_EQ(Shown(first.Get(c.picture)), Plain(FileColour(c.picture))) << c.what;
    }
    for (const auto& c : cases) c.change();
    StepPictures next(paths, decoded);
    for (const auto& c : cases) EXPECT_EQ(Shown(next.Get(c.picture)), c.shows) << c.what;

    // A kept picture whose file is removed: the built-in one, told at each use, until it is back.
    std::filesystem::remove(PicturePath("dirt"));
    testing::internal::CaptureStderr();
    {
        StepPictures missing(paths, decoded);
        for (int use = 0; use < 2; ++use) EXPECT_EQ(Shown(missing.Get("dirt")), BuiltIn("dirt"));
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
    EXPECT_NE(told.find("KIVO: cannot read the picture " + PicturePath("dirt").string()), std::string::npos) << told;
    WritePicture("dirt", changed);
    StepPictures back(paths, decoded);
    EXPECT_EQ(Shown(back.Get("dirt")), Plain(changed));
}

// A file rewritten in the same size just after its read may keep its times (they advance in
// coarse ticks): the next step still shows what it holds, round after round.
TEST_F(PictureFiles, AFileRewrittenJustAfterItsReadShowsAtTheNextStep) {
    const PicturePaths paths(PictureHome(folder.Str()), kNativePathStyle);
    DecodedPictures decoded;
    for (int round = 0; round < 20; ++round) {
        const QRgb before = qRgb(round, 1, 2), after = qRgb(round, 3, 4);
        WritePicture("dirt", before);
        {
            StepPictures step(paths, decoded);
            EXPECT_EQ(Shown(step.Get("dirt")), Plain(before)) << round;
        }
        WritePicture("dirt", after);
        StepPictures next(paths, decoded);
        EXPECT_EQ(Shown(next.Get("dirt")), Plain(after)) << round;
    }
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
    const auto large = [](QRgb colour) {  // shown as they are, not scaled to a tile's size
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(colour);
        return image;
    };
    EXPECT_EQ(SlotShows(14), large(qRgb(7, 8, 9)));
    EXPECT_EQ(SlotShows(12), large(qRgb(10, 11, 12)));
    EXPECT_EQ(SlotShows(13), Plain(qRgb(200, 100, 0)));
    EXPECT_EQ(SlotShows(0), Plain(qRgb(1, 2, 3)));
    EXPECT_EQ(SlotShows(2), Plain(qRgb(4, 5, 6)));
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
    EXPECT_EQ(SlotShows(2), BuiltIn("dirt"));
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

// One slot of a palette of its own, shown in a window: the blank slot, at the palette's top left,
// with a plain red picture, neither selected nor focused.
class SlotLook : public testing::Test {
protected:
    QWidget window;
    TilePalette* palette = new TilePalette(&window, Palette());
    static constexpr int kSlot = kBlankSlot;
    const QRgb red = qRgb(255, 0, 0);
    void SetUp() override {
        palette->SetPicture(kSlot, QPixmap::fromImage(Plain(red)));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Show(false, true);
    }
    void Show(bool selected, bool enabled) {
        Palette state;
        state.Select(selected ? kSlot : 0);
        state.SetEnabled(kSlot, enabled);
        palette->Show(state);
    }
    // The colour at a point of what the slot shows on screen.
    QRgb Pixel(int x, int y) const { return palette->grab(palette->SlotRect(kSlot)).toImage().pixel(x, y); }
    QRgb Colour(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active) const {
        return palette->palette().color(group, role).rgb();
    }
    QPoint Middle() const { return palette->SlotRect(kSlot).center(); }
};

TEST_F(SlotLook, RaisedWithThePictureCentred) {
    EXPECT_EQ(Pixel(0, 0), Colour(QPalette::Light));
    EXPECT_EQ(Pixel(24, 24), Colour(QPalette::Shadow));
    EXPECT_EQ(Pixel(23, 23), Colour(QPalette::Dark));
    for (const QPoint corner : {QPoint(2, 2), QPoint(21, 2), QPoint(2, 21), QPoint(21, 21)})
        EXPECT_EQ(Pixel(corner.x(), corner.y()), red) << corner.x() << "," << corner.y();
    EXPECT_EQ(Pixel(22, 22), Colour(QPalette::Button));
}

TEST_F(SlotLook, SunkenWithThePictureMovedWhileDownOrChecked) {
    for (const char* state : {"down", "checked"}) {
        SCOPED_TRACE(state);
        const bool checked = std::string_view(state) == "checked";
        if (checked)
            Show(true, true);
        else
            QTest::mousePress(palette, Qt::LeftButton, {}, Middle());
        EXPECT_EQ(Pixel(0, 0), Colour(QPalette::Shadow));
        EXPECT_EQ(Pixel(1, 1), Colour(QPalette::Dark));
        EXPECT_EQ(Pixel(24, 24), Colour(QPalette::Light));
        EXPECT_EQ(Pixel(23, 23), Colour(QPalette::Midlight));
        if (!checked) {
            EXPECT_EQ(Pixel(2, 2), Colour(QPalette::Button));
            EXPECT_EQ(Pixel(22, 22), red) << "the picture moved by a pixel";
            EXPECT_EQ(Pixel(3, 3), red);
            QTest::mouseRelease(palette, Qt::LeftButton, {}, Middle());
            palette->clearFocus();  // the press gave it the focus
        } else {                    // ringed in the selection colour inside the edge, over the picture's edge
            for (const QPoint at : {QPoint(2, 2), QPoint(3, 3), QPoint(21, 21), QPoint(22, 22), QPoint(12, 2),
                                    QPoint(3, 12), QPoint(12, 22), QPoint(21, 12)})
                EXPECT_EQ(Pixel(at.x(), at.y()), Colour(QPalette::Highlight)) << at.x() << "," << at.y();
            for (const QPoint at : {QPoint(4, 4), QPoint(20, 20), QPoint(12, 4), QPoint(20, 12)})
                EXPECT_EQ(Pixel(at.x(), at.y()), Colour(QPalette::HighlightedText)) << at.x() << "," << at.y();
            EXPECT_EQ(Pixel(5, 5), red);
            EXPECT_EQ(Pixel(19, 19), red);
        }
        Show(false, true);
    }
}

// Around a picture smaller than the face, a checked slot shows the pressed face: the light colour
// and the selection colour half and half.
TEST_F(SlotLook, TheCheckedFaceIsLightTintedHalfWayToTheSelectionColour) {
    palette->SetPicture(kSlot, QPixmap::fromImage(Plain(red).copy(0, 0, 10, 10)));
    Show(true, true);
    const QColor light = Colour(QPalette::Light), tint = Colour(QPalette::Highlight);
    ASSERT_NE(light.rgb(), tint.rgb());
    const QRgb face =
        qRgb((light.red() + tint.red()) / 2, (light.green() + tint.green()) / 2, (light.blue() + tint.blue()) / 2);
    for (const QPoint at : {QPoint(5, 5), QPoint(7, 12), QPoint(19, 19), QPoint(12, 18)})
        EXPECT_EQ(Pixel(at.x(), at.y()), face) << at.x() << "," << at.y();
    EXPECT_EQ(Pixel(12, 12), red);
}

TEST_F(SlotLook, FocusIsADottedRingInsideThePicture) {
    palette->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return palette->hasFocus(); }));
    const QImage shown = palette->grab(palette->SlotRect(kSlot)).toImage();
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
}

// A disabled slot shows its picture greyed, the picture it has now: one set while it is disabled
// is greyed in turn, and enabled again it shows plain.
TEST_F(SlotLook, ADisabledSlotGreysThePictureItHasNow) {
    const QRgb blue = qRgb(0, 0, 255);
    const auto greyed = [this](QRgb colour) {
        return GreyedPicture(palette, QPixmap::fromImage(Plain(colour))).toImage().pixel(10, 10);
    };
    ASSERT_NE(greyed(red), greyed(blue));
    Show(false, false);
    EXPECT_EQ(Pixel(12, 12), greyed(red));
    EXPECT_EQ(Pixel(0, 0), Colour(QPalette::Light, QPalette::Disabled));
    palette->SetPicture(kSlot, QPixmap::fromImage(Plain(blue)));
    EXPECT_EQ(Pixel(12, 12), greyed(blue)) << "the greyed picture kept from before the new one";
    Show(false, true);
    EXPECT_EQ(Pixel(12, 12), blue);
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

// Records what a widget is asked to paint.
class PaintedRegion : public QObject {
public:
    QRegion region;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST_F(BoardRepaint, AClickRepaintsTheCellAloneNotTheFrameOrItsNeighbours) {
    Start();
    ChooseSlot(2);
    ClickCell(5, 5);
    QCoreApplication::processEvents();
    PaintCounter counter;
    PaintedRegion painted;
    auto* frame = editor->findChild<QGroupBox*>("Frame2");
    TileBoard* board = editor->Board();
    editor->installEventFilter(&counter);
    frame->installEventFilter(&counter);
    board->installEventFilter(&painted);
    ClickCell(6, 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(CellShows(6, 6), Plain(FileColour("dirt")));
    EXPECT_TRUE(painted.region.contains(board->CellRect({6, 6}).adjusted(0, 0, -1, -1)));
    EXPECT_TRUE(painted.region.contains(board->CellRect({5, 5}).center())) << "the cell that lost the focus";
    EXPECT_EQ(counter.paints[editor.get()], 0);
    EXPECT_EQ(counter.paints[frame], 0);
    for (const Cell neighbour : {Cell{5, 6}, Cell{7, 6}, Cell{6, 5}, Cell{6, 7}})
        EXPECT_FALSE(painted.region.intersects(board->CellRect(neighbour).adjusted(1, 1, -1, -1)))
            << board->CellText(neighbour).toStdString();
}

}  // namespace
}  // namespace kivo::testing_support
