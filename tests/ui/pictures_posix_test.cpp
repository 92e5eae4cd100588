// Picture files that only POSIX systems have under a picture's name: a FIFO, which must not make
// start-up wait, and a link to /dev/zero, which must not be read without end. And the threads of
// the process, which Linux lists in /proc/self/task.
#include <sys/stat.h>

#include <QTest>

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
