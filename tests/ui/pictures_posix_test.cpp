// Picture files that only POSIX systems have under a picture's name: a FIFO, which must not make
// start-up wait, and a link to /dev/zero, which must not be read without end. And the threads of
// the process, which Linux lists in /proc/self/task.
#include <sys/stat.h>

#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "tests/support/EditorFixture.h"

namespace kivo::testing_support {
namespace {

using PictureFiles = EditorFixture;

// A regular file whose size says 0 but that has no end to its bytes (the reader's own page map) is
// read no further than a picture may be long.
TEST_F(PictureFiles, AFifoADeviceOrAFileWithoutEndIsRefusedWithoutWaiting) {
    std::filesystem::remove(PicturePath("wall"));
    ASSERT_EQ(mkfifo(PicturePath("wall").c_str(), 0644), 0);
    std::filesystem::remove(PicturePath("dirt"));
    std::filesystem::create_symlink("/dev/zero", PicturePath("dirt"));
    std::filesystem::remove(PicturePath("rock"));
    std::filesystem::create_symlink("/proc/self/pagemap", PicturePath("rock"));
    testing::internal::CaptureStderr();
    Start();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(SlotShows(15), BuiltIn("wall"));
    EXPECT_EQ(CellShows(1, 0), BuiltIn("wall"));
    EXPECT_EQ(SlotShows(2), BuiltIn("dirt"));
    EXPECT_EQ(SlotShows(13), BuiltIn("rock"));
    for (const char* picture : {"wall", "dirt"})
        EXPECT_NE(errors.find(PicturePath(picture).string() + " (not a regular file)"), std::string::npos) << errors;
    EXPECT_NE(errors.find(PicturePath("rock").string() + " (a file that grew past the 1048576 bytes it may have)"),
              std::string::npos)
        << errors;
}

// A kept picture whose file changed with its size and write time as they were: rewritten in place
// with its write time put back, or replaced by a file of the same size and write time renamed onto
// it. Only the time of the last status change tells (no user can set it), and the next step shows
// what the file holds. The files are settled first (written over two seconds before their read).
TEST_F(PictureFiles, AFileChangedWithItsSizeAndWriteTimeKeptShowsAtTheNextStep) {
    const PicturePaths paths(PictureHome(folder.Str()), kNativePathStyle);
    DecodedPictures decoded;
    const QRgb changed = qRgb(7, 8, 9);
    const auto keepingTime = [this](const char* picture, const std::function<void()>& change) {
        const auto written = std::filesystem::last_write_time(PicturePath(picture));
        change();
        std::filesystem::last_write_time(PicturePath(picture), written);
    };
    const struct {
        const char* what;
        const char* picture;
        std::function<void()> change;
    } cases[] = {
        {"rewritten in place", "dirt", [&] { WritePicture("dirt", changed); }},
        {"replaced by a rename", "rock",
         [&] {
             const std::filesystem::path renamed = folder.Path() / "new.BMP";
             ASSERT_TRUE(Plain(changed)
                             .convertToFormat(QImage::Format_RGB888)
                             .save(QString::fromStdString(renamed.string()), "BMP"));
             std::filesystem::last_write_time(renamed, std::filesystem::last_write_time(PicturePath("rock")));
             ASSERT_EQ(std::filesystem::file_size(renamed), std::filesystem::file_size(PicturePath("rock")));
             std::filesystem::rename(renamed, PicturePath("rock"));
         }},
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    {
        StepPictures first(paths, decoded);
        for (const auto& c : cases) EXPECT_EQ(Shown(first.Get(c.picture)), Plain(FileColour(c.picture))) << c.what;
    }
    for (const auto& c : cases) keepingTime(c.picture, c.change);
    StepPictures next(paths, decoded);
    for (const auto& c : cases) EXPECT_EQ(Shown(next.Get(c.picture)), Plain(changed)) << c.what;
}

// Qt's painter hands large fills to a pool of threads that it starts on first use and waits for;
// showing the editor must not start them (each test case runs in a process of its own).
using FirstPaint = EditorFixture;

TEST_F(FirstPaint, ShowingTheEditorAndItsBoardPageStartsNoThreads) {
    const auto threads = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                             std::filesystem::directory_iterator());
    };
    const auto before = threads();
    Start();
    editor->Windows().Show(WindowName::Form3);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor->Windows().Find(WindowName::Form3)));
    QCoreApplication::processEvents();
    (void)editor->grab();
    EXPECT_EQ(threads(), before);
}

}  // namespace
}  // namespace kivo::testing_support
