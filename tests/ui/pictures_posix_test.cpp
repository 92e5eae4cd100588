// Picture files that only POSIX systems have under a picture's name: a FIFO, which must not make
// start-up wait, and a link to /dev/zero, which must not be read without end.
#include <sys/stat.h>

#include <QTest>

#include "EditorFixture.h"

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
    EXPECT_EQ(Shown(editor->Slot(15)), BuiltIn("wall"));
    EXPECT_EQ(Shown(editor->Cell(1, 0)), BuiltIn("wall"));
    EXPECT_EQ(Shown(editor->Slot(2)), BuiltIn("dirt"));
    EXPECT_EQ(Shown(editor->Slot(13)), BuiltIn("rock"));
    for (const char* picture : {"wall", "dirt"})
        EXPECT_NE(errors.find(PicturePath(picture).string() + " (not a regular file)"), std::string::npos) << errors;
    EXPECT_NE(errors.find(PicturePath("rock").string() + " (a file that grew past the 1048576 bytes it may have)"),
              std::string::npos)
        << errors;
}

}  // namespace
}  // namespace kivo::testing_support
