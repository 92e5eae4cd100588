// The mounted file systems as the system lists them for the memory stick search: a mount table in
// the format of /proc/self/mounts, and the folders desktops mount removable drives in.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/Drives.h"
#include "tests/support/TempFolder.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

std::vector<std::string> Roots(const std::vector<Mount>& mounts) {
    std::vector<std::string> roots;
    for (const Mount& mount : mounts) {
        EXPECT_EQ(mount.answer, mount.root) << "the mount folder is the answer";
        roots.push_back(mount.root);
    }
    return roots;
}

TEST(Mounts, TheTableThenTheMediaFoldersEachOnceWithoutTheSystemsOwn) {
    TempFolder folder;
    const auto table = folder.Path() / "mounts";
    WriteBytes(table,
               "/dev/vda1 / ext4 rw,relatime 0 0\n"
               "proc /proc proc rw,nosuid 0 0\n"
               "sysfs /sys sysfs rw 0 0\n"
               "systemd-1 /media/auto autofs rw 0 0\n"
               "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
               "tmpfs /run tmpfs rw 0 0\n"
               "tmpfs /proc/kcore tmpfs rw 0 0\n"
               "tmpfs /dev/shm tmpfs rw 0 0\n"
               "/dev/sdd1 /devices ext4 rw 0 0\n"
               "/dev/sdb1 /media/alice/MY\\040STICK vfat rw,uid=1000 0 0\n"  // a space, as the table writes it
               "/dev/sdc1 /mnt/card exfat rw 0 0\n"
               "/dev/sdb1 /media/alice/MY\\040STICK vfat rw 0 0\n");
    const auto media = folder.Path() / "media";
    std::filesystem::create_directories(media / "b");
    std::filesystem::create_directories(media / "A");
    WriteBytes(media / "not a folder", "");
    const std::string mediaFolder = media.string();
    EXPECT_EQ(Roots(MountsIn(table.string(), {mediaFolder, (folder.Path() / "gone").string()})),
              (std::vector<std::string>{"/", "/run", "/devices", "/media/alice/MY STICK", "/mnt/card",
                                        mediaFolder + "/A", mediaFolder + "/b"}));
    EXPECT_EQ(Roots(MountsIn((folder.Path() / "no table").string(), {mediaFolder})),
              (std::vector<std::string>{mediaFolder + "/A", mediaFolder + "/b"}));
}

// The folders in a folder, links to folders among them; files, links to files and broken links are not.
TEST(Mounts, FolderNamesAreTheFoldersOnly) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "PSP" / "GAME");
    std::filesystem::create_directories(folder.Path() / "music");
    WriteBytes(folder.Path() / "file", "");
    std::filesystem::create_directory_symlink(folder.Path() / "music", folder.Path() / "link");
    std::filesystem::create_symlink(folder.Path() / "file", folder.Path() / "file link");
    std::filesystem::create_symlink(folder.Path() / "gone", folder.Path() / "broken");
    const Result<std::vector<std::string>> names = FolderNames(folder.Str());
    ASSERT_TRUE(names);
    std::vector<std::string> sorted = *names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"PSP", "link", "music"}));

    const Result<std::vector<std::string>> gone = FolderNames((folder.Path() / "gone").string());
    ASSERT_FALSE(gone);
    EXPECT_EQ(gone.Error().path, (folder.Path() / "gone").string());
    EXPECT_EQ(gone.Error().reason, "No such file or directory");
}

// The system's own list holds at least the root, which every mount table has.
TEST(Mounts, TheSystemsListHoldsTheRoot) {
    const Drives drives = SystemDrives();
    ASSERT_TRUE(drives.mounts && drives.folders);
    const std::vector<std::string> roots = Roots(drives.mounts());
    EXPECT_NE(std::find(roots.begin(), roots.end(), "/"), roots.end());
    for (const std::string& root : roots) EXPECT_EQ(root.find("/proc"), std::string::npos) << root;
}

}  // namespace
