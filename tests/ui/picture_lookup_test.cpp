// Where the editor finds its tile pictures: Pic beside the program first (the build tree, the
// unpacked zip, the installed Windows program), then on Linux PREFIX/share/kivo/Pic for a program
// in PREFIX/bin, then its built-in ones.
#include "platform/NativePathStyle.h"
#include "tests/support/EditorFixture.h"

namespace kivo::testing_support {
namespace {

// Another colour for every tile than the fixture's, for the pictures of the shared folder.
QRgb SharedColour(std::string_view picture) { return FileColour(picture) ^ 0x00ffffffu; }

// The palette slot that shows the picture.
int SlotShowing(std::string_view picture) {
    for (const TileInfo& tile : kCatalogue)
        if (tile.picture == picture && SlotOf(tile.code)) return *SlotOf(tile.code);
    return -1;
}

struct LookupCase {
    const char* name;
    bool beside, shared;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class PictureLookup : public testing::TestWithParam<LookupCase> {
protected:
    TempFolder prefix;
    FakeToolkit toolkit{(prefix.Path() / "bin").string()};
    SaveFileSystem files;
    SmallFileReader reader;
    FakeSystem system;
    std::unique_ptr<Form1> editor;

    static void WritePictures(const std::filesystem::path& pic, QRgb (*colour)(std::string_view)) {
        std::filesystem::create_directories(pic);
        for (const TileInfo& tile : kCatalogue)
            ASSERT_TRUE(
                Plain(colour(tile.picture))
                    .convertToFormat(QImage::Format_RGB888)
                    .save(QString::fromStdString((pic / (std::string(tile.picture) + ".BMP")).string()), "BMP"));
    }
    void SetUp() override {
        std::filesystem::create_directories(prefix.Path() / "bin");
        if (GetParam().beside) WritePictures(prefix.Path() / "bin" / "Pic", &FileColour);
        if (GetParam().shared) WritePictures(prefix.Path() / "share" / "kivo" / "Pic", &SharedColour);
    }
    void TearDown() override {
        editor.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(PictureLookup, BesideTheProgramThenTheSharedFolderThenBuiltIn) {
    // A Linux prefix's shared folder means nothing to a Windows program.
    const bool shared = GetParam().shared && kNativePathStyle == PathStyle::Posix;
    testing::internal::CaptureStderr();
    editor = std::make_unique<Form1>(toolkit, files, reader, system);
    editor->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    const std::string errors = testing::internal::GetCapturedStderr();
    for (const TileInfo& tile : kCatalogue) {
        const std::optional<int> slot = SlotOf(tile.code);
        if (!slot) continue;
        SCOPED_TRACE(tile.picture);
        const QImage expected = GetParam().beside ? Plain(FileColour(tile.picture))
                                : shared          ? Plain(SharedColour(tile.picture))
                                                  : BuiltIn(tile.picture);
        EXPECT_EQ(Shown(editor->PaletteWidget()->Picture(*slot)), expected);
    }
    // With neither folder the pictures are looked for beside the program, and named there.
    if (!GetParam().beside && !shared)
        EXPECT_NE(errors.find((prefix.Path() / "bin" / "Pic" / "rock.BMP").string()), std::string::npos) << errors;
    else
        EXPECT_EQ(errors.find("cannot read"), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(Folders, PictureLookup,
                         testing::Values(LookupCase{"Beside", true, false},
                                         LookupCase{"BesideBeforeShared", true, true},
                                         LookupCase{"Shared", false, true}, LookupCase{"BuiltIn", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// An installed program whose shared folder lacks a picture names that folder's file, not one
// beside the program, and shows the built-in picture for it alone.
TEST(PictureLookupInstalled, AMissingSharedPictureIsNamedThereAndStoodInFor) {
    TempFolder prefix;
    std::filesystem::create_directories(prefix.Path() / "bin");
    const auto pic = prefix.Path() / "share" / "kivo" / "Pic";
    std::filesystem::create_directories(pic);
    for (const TileInfo& tile : kCatalogue)
        ASSERT_TRUE(Plain(SharedColour(tile.picture))
                        .convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString((pic / (std::string(tile.picture) + ".BMP")).string()), "BMP"));
    std::filesystem::remove(pic / "rock.BMP");
    FakeToolkit toolkit{(prefix.Path() / "bin").string()};
    SaveFileSystem files;
    SmallFileReader reader;
    FakeSystem system;
    testing::internal::CaptureStderr();
    auto editor = std::make_unique<Form1>(toolkit, files, reader, system);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find((pic / "rock.BMP").string()), std::string::npos) << errors;
    EXPECT_EQ(Shown(editor->PaletteWidget()->Picture(SlotShowing("rock"))), BuiltIn("rock"));
    EXPECT_EQ(Shown(editor->PaletteWidget()->Picture(SlotShowing("ball"))), Plain(SharedColour("ball")));
}
#else
// A program the Windows installer laid out (installed.txt beside it) reads the pictures beside
// itself, as the unpacked zip does, and names a missing one there.
TEST(PictureLookupInstalled, TheInstalledWindowsProgramReadsThePicturesBesideItself) {
    TempFolder folder;
    const auto bin = folder.Path() / "KIVO";
    const auto pic = bin / "Pic";
    std::filesystem::create_directories(pic);
    WriteBytes(bin / "installed.txt", "");
    for (const TileInfo& tile : kCatalogue)
        ASSERT_TRUE(Plain(FileColour(tile.picture))
                        .convertToFormat(QImage::Format_RGB888)
                        .save(QString::fromStdString((pic / (std::string(tile.picture) + ".BMP")).string()), "BMP"));
    std::filesystem::remove(pic / "rock.BMP");
    FakeToolkit toolkit{bin.string()};
    SaveFileSystem files;
    SmallFileReader reader;
    FakeSystem system;
    testing::internal::CaptureStderr();
    auto editor = std::make_unique<Form1>(toolkit, files, reader, system);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find((pic / "rock.BMP").string()), std::string::npos) << errors;
    EXPECT_EQ(Shown(editor->PaletteWidget()->Picture(SlotShowing("rock"))), BuiltIn("rock"));
    EXPECT_EQ(Shown(editor->PaletteWidget()->Picture(SlotShowing("ball"))), Plain(FileColour("ball")));
}
#endif

}  // namespace
}  // namespace kivo::testing_support
