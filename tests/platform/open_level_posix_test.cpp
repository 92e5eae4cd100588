// Refused opens that only POSIX systems have: a FIFO, which must not block the editor, and a
// path through a regular file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "RefusedOpen.h"

using namespace kivo::testing_support;

namespace {

TEST_F(RefusedOpen, AFifoIsNotWaitedOn) {
    const auto path = folder.Path() / "fifo";
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    ExpectRefused(path.string(), ": not a regular file");
}

TEST_F(RefusedOpen, APathThroughAFile) {
    WriteBytes(folder.Path() / "plain", "x");
    ExpectRefused((folder.Path() / "plain" / "lvl.x").string(), ": Not a directory");
}

}  // namespace
