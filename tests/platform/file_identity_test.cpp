// A file's identity from one look at its status, as the tile pictures are kept by it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/SmallFileReader.h"
#include "tests/support/TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// A read trusts what it kept only when the file's times were older than the read by more than
// two seconds, the coarsest tick of a file system's clock: a file changed within a tick of its
// read may change again and keep its times.
TEST(FileIdentity, OnlyTimesOlderThanTheReadByMoreThanTwoSecondsAreSettled) {
    const std::int64_t readAt = 1'800'000'000 * kSecond;
    const struct {
        const char* what;
        std::int64_t written, changed;
        bool settled;
    } cases[] = {
        {"both an hour before", readAt - 3600 * kSecond, readAt - 3600 * kSecond, true},
        {"both just over two seconds before", readAt - 2 * kSecond - 1, readAt - 2 * kSecond - 1, true},
        {"both two seconds before", readAt - 2 * kSecond, readAt - 2 * kSecond, false},
        {"both a second before", readAt - kSecond, readAt - kSecond, false},
        {"written long before, its status changed a second before", readAt - 3600 * kSecond, readAt - kSecond, false},
        {"its status changed long before, written a second before", readAt - kSecond, readAt - 3600 * kSecond, false},
        {"written after the read (a clock ahead)", readAt + 3600 * kSecond, readAt - 3600 * kSecond, false},
        {"at the read", readAt, readAt, false},
    };
    for (const auto& c : cases) {
        FileIdentity identity;
        identity.written = c.written;
        identity.changed = c.changed;
        EXPECT_EQ(IdentitySettled(identity, readAt), c.settled) << c.what;
    }
}

// What a read of the file saw is what a look at it shows while it stays, and a look shows a
// rewrite of another size, a file put in its place and its removal.
TEST(FileIdentity, ALookShowsWhatTheReadSawUntilTheFileChanges) {
    TempFolder folder;
    const std::filesystem::path path = folder.Path() / "tile.BMP";
    const std::string name = path.string();
    WriteBytes(path, "twenty bytes of tile");
    FileIdentity read;
    ASSERT_TRUE(ReadSmallFile(name, 1024, &read));
    ASSERT_TRUE(LookAtFile(name).has_value());
    EXPECT_EQ(*LookAtFile(name), read);
    EXPECT_EQ(read.size, 20);
    const std::int64_t now = SystemClockNow();
    EXPECT_LT(std::abs(read.written - now), 3600 * kSecond);

    const auto written = std::filesystem::last_write_time(path);
    WriteBytes(path, "twenty-one bytes of a");
    std::filesystem::last_write_time(path, written);
    ASSERT_TRUE(LookAtFile(name).has_value());
    EXPECT_NE(*LookAtFile(name), read) << "rewritten, another size";

    WriteBytes(folder.Path() / "new.BMP", "another twenty bytes");
    std::filesystem::last_write_time(folder.Path() / "new.BMP", written - std::chrono::hours(1));
    std::filesystem::rename(folder.Path() / "new.BMP", path);
    FileIdentity replaced;
    ASSERT_TRUE(ReadSmallFile(name, 1024, &replaced));
    EXPECT_EQ(*LookAtFile(name), replaced);
    EXPECT_NE(replaced, read) << "replaced by a rename";

    std::filesystem::remove(path);
    EXPECT_FALSE(LookAtFile(name).has_value()) << "removed";
    std::filesystem::create_directory(path);
    EXPECT_FALSE(LookAtFile(name).has_value()) << "a folder";
}

}  // namespace
