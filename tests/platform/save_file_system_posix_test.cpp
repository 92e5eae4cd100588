// Saves on POSIX systems: links and chains of links, device nodes, FIFOs and sockets, locks held by
// other processes, a read-only file system, and the temporary file of a save that was killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>

#include "app/SaveCommands.h"
#include "platform/NativePathStyle.h"
#include "tests/support/FailedSave.h"
#include "tests/support/LevelSaves.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

TEST_F(FailedSave, FileSizeLimitHalfWay) {
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, earlier);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 100;  // the level is 534 bytes
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Save();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ExpectReported(target.string(), "File too large");
    EXPECT_EQ(ReadBytes(target), earlier);
    EXPECT_EQ(folder.Entries(), std::vector<std::string>{"Created Levels"});
    // The editor goes on: the next save works.
    toolkit.boxes.clear();
    Save();
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
}

// As root a read-only folder can still be written; a read-only file system cannot. It is made in
// a mount namespace of a child process, which then reports the box it was shown.
TEST_F(FailedSave, ReadOnlyFileSystemGivesTheSystemsReason) {
    const auto mount = folder.Path() / "stick";
    std::filesystem::create_directory(mount);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = fork();
    if (child == 0) {
        const auto writeFile = [](const char* file, const std::string& text) { std::ofstream(file) << text; };
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0) {
            writeFile("/proc/self/setgroups", "deny");
            writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        } else if (unshare(CLONE_NEWNS) != 0) {
            _exit(2);
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kivo-test", mount.c_str(), "tmpfs", 0, nullptr) != 0)
            _exit(2);
        WriteBytes(mount / "Created Levels", "an earlier level\r\n");
        if (::mount(nullptr, mount.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0) _exit(2);
        FakeToolkit stick(mount.string());
        SaveToDisk(LevelGrid{}, stick, files, kNativePathStyle);
        const std::string said = stick.boxes.empty() ? "" : stick.boxes[0].prompt;
        const bool whole = ReadBytes(mount / "Created Levels") == "an earlier level\r\n";
        if (::write(pipe[1], said.data(), said.size()) < 0) _exit(3);
        _exit(whole ? 0 : 1);
    }
    close(pipe[1]);
    std::string said;
    char chunk[512];
    for (ssize_t got; (got = read(pipe[0], chunk, sizeof chunk)) > 0;)
        said.append(chunk, static_cast<std::size_t>(got));
    close(pipe[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "no read-only file system can be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the earlier file changed";
    EXPECT_EQ(said,
              "The level could not be saved to \"" + (mount / "Created Levels").string() + "\": Read-only file system");
}

// A save killed before its rename leaves its temporary file; the next save of the same target
// removes it, and leaves every file the program did not make.
TEST_F(FailedSave, LeftoverOfAKilledSaveIsRemovedByTheNextSave) {
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, earlier);
    const std::vector<std::string> others = {"Created Levels.aB3dE9", "Created Levels.bak", "lvl.x.kivo-save"};
    for (const std::string& name : others) WriteBytes(folder.Path() / name, earlier);
    const pid_t child = fork();
    if (child == 0) {
        const auto file = files.CreateTextFile(target.string());
        if (!file) _exit(1);
        (*file)->write("level={");
        _exit(0);  // as if killed: no close, no clean-up
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string leftover = std::string("Created Levels") + kSaveSuffix;
    ASSERT_TRUE(std::filesystem::exists(folder.Path() / leftover)) << "the killed save left nothing to remove";
    EXPECT_EQ(ReadBytes(target), earlier);
    WriteBytes(folder.Path() / leftover, std::string(2000, 'x'));  // as one killed after its write: longer

    Save();
    EXPECT_TRUE(toolkit.boxes.empty());
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
    std::vector<std::string> expected = others;
    expected.push_back("Created Levels");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Entries(), expected);
    for (const std::string& name : others) EXPECT_EQ(ReadBytes(folder.Path() / name), earlier) << name;
}

// A lock held by another process, in either mode and of either kind. On the temporary file it is
// a save under way in another editor; on the level file another program reading or writing it.
// Either way the save is refused at once rather than waiting (the editor has one thread, and a
// wait would freeze its window), the earlier file and the other's file stay as they were, and
// once the other process has ended nothing of this save holds either file.
struct LockCase {
    const char* name;
    bool onTheTemporaryFile;
    bool withFlock;  // else fcntl, as POSIX record locks
    bool exclusive;
};

void PrintTo(const LockCase& c, std::ostream* out) { *out << c.name; }

class HeldLock : public FailedSave, public testing::WithParamInterface<LockCase> {};

TEST_P(HeldLock, RefusesTheSaveAndLeavesBothFiles) {
    const LockCase& lock = GetParam();
    const auto target = folder.Path() / "Created Levels";
    const auto temp = folder.Path() / (std::string("Created Levels") + kSaveSuffix);
    WriteBytes(target, earlier);
    if (lock.onTheTemporaryFile) WriteBytes(temp, "level={");
    const auto held = lock.onTheTemporaryFile ? temp : target;
    const std::string heldBytes = ReadBytes(held);
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(done[1]);  // so that the read below ends when the test closes its end
        const int file = open(held.c_str(), O_RDWR);
        struct flock range {};
        range.l_type = lock.exclusive ? F_WRLCK : F_RDLCK;
        range.l_whence = SEEK_SET;
        const bool locked =
            lock.withFlock ? flock(file, lock.exclusive ? LOCK_EX : LOCK_SH) == 0 : fcntl(file, F_SETLK, &range) == 0;
        const char said = locked ? 'y' : 'n';
        char go;
        if (::write(ready[1], &said, 1) != 1 || read(done[0], &go, 1) < 0) _exit(2);
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char said = 0;
    ASSERT_EQ(read(ready[0], &said, 1), 1);
    EXPECT_EQ(said, 'y') << "the other process took no lock";
    Save();
    close(done[1]);  // the other process ends, and its lock with it
    close(ready[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ExpectReported(target.string(), lock.onTheTemporaryFile ? "Another save of this file is under way"
                                                            : "Another program holds the file locked");
    EXPECT_EQ(ReadBytes(held), heldBytes);
    EXPECT_EQ(ReadBytes(target), earlier);
    // With the lock gone the same save goes through.
    toolkit.boxes.clear();
    Save();
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_EQ(ReadBytes(target), TextOf(LevelGrid{}));
}

INSTANTIATE_TEST_SUITE_P(Locks, HeldLock,
                         testing::Values(LockCase{"SaveUnderWayShared", true, true, false},
                                         LockCase{"SaveUnderWayExclusive", true, true, true},
                                         LockCase{"SaveUnderWayFcntlRead", true, false, false},
                                         LockCase{"SaveUnderWayFcntlWrite", true, false, true},
                                         LockCase{"LevelFileShared", false, true, false},
                                         LockCase{"LevelFileExclusive", false, true, true},
                                         LockCase{"LevelFileFcntlRead", false, false, false},
                                         LockCase{"LevelFileFcntlWrite", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file under the temporary file's name that has other names too is not a leftover of a save:
// emptying it would empty another file.
TEST_F(FailedSave, AHardLinkUnderTheTemporaryNameIsLeftAlone) {
    const auto target = folder.Path() / "Created Levels";
    WriteBytes(target, earlier);
    const auto precious = folder.Path() / "precious";
    WriteBytes(precious, "someone else's file");
    std::filesystem::create_hard_link(precious, folder.Path() / (std::string("Created Levels") + kSaveSuffix));
    Save();
    ExpectReported(target.string(),
                   "\"" + target.string() + kSaveSuffix + "\" is in the way and is not a file of this program");
    EXPECT_EQ(ReadBytes(precious), "someone else's file");
    EXPECT_EQ(ReadBytes(target), earlier);
}

// A target that is there but is not a regular file is refused, and the node stays as it was.
struct NodeCase {
    const char* name;
    std::function<void(const std::filesystem::path& target)> make;
    const char* reason = "Not a regular file";
};

void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }

class NotARegularFile : public FailedSave, public testing::WithParamInterface<NodeCase> {};

TEST_P(NotARegularFile, IsRefusedAndLeftAsItWas) {
    const auto target = folder.Path() / "Created Levels";
    GetParam().make(target);
    if (IsSkipped()) return;
    const auto before = std::filesystem::symlink_status(target).type();
    const auto beforeFollowed = std::filesystem::status(target).type();
    const std::vector<std::string> entries = folder.Entries();
    Save();
    ExpectReported(target.string(), GetParam().reason);
    EXPECT_EQ(std::filesystem::symlink_status(target).type(), before);
    EXPECT_EQ(std::filesystem::status(target).type(), beforeFollowed);
    EXPECT_EQ(folder.Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, NotARegularFile,
    testing::Values(NodeCase{"LinkToADevice",
                             [](const auto& target) {
                                 // A device node of the test's own (like /dev/null), so that a fault
                                 // replaces nothing of the system's.
                                 const auto device = target.parent_path() / "null";
                                 if (mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                                     GTEST_SKIP() << "no device node can be made here";
                                 std::filesystem::create_symlink(device, target);
                             }},
                    NodeCase{"Fifo", [](const auto& target) { ASSERT_EQ(mkfifo(target.c_str(), 0644), 0); }},
                    NodeCase{"Folder", [](const auto& target) { std::filesystem::create_directory(target); },
                             "Is a directory"},
                    NodeCase{"LinkToASocket",
                             [](const auto& target) {
                                 const auto socketPath = target.parent_path() / "socket";
                                 sockaddr_un address{};
                                 address.sun_family = AF_UNIX;
                                 ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
                                 std::strcpy(address.sun_path, socketPath.c_str());
                                 const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
                                 ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
                                 close(listening);  // the socket file stays
                                 std::filesystem::create_symlink(socketPath, target);
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A user may link the level file to where it is wanted: the links are followed one by one to the
// file, which is replaced or made, and every link stays as it was. A relative link leads from its
// own folder, not from the working folder. Where the links lead nowhere a file can be, the save is
// refused with the reason and the links are left exactly as they were.
struct LinkCase {
    const char* name;
    std::vector<std::pair<const char*, std::string>> links;  // name in the folder, what it holds
    const char* saved;                                       // the file that gets the level, if any
    std::string reason = "";                                 // else; "$" stands for the folder
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

class Links : public FailedSave, public testing::WithParamInterface<LinkCase> {};

TEST_P(Links, AreFollowedToTheFileAndStay) {
    const LinkCase& row = GetParam();
    std::filesystem::create_directory(folder.Path() / "stick");
    WriteBytes(folder.Path() / "stick" / "lvl.x", earlier);
    WriteBytes(folder.Path() / "plain", earlier);
    for (auto [name, to] : row.links) {
        if (const std::size_t at = to.find('$'); at != std::string::npos) to.replace(at, 1, folder.Str());
        std::filesystem::create_symlink(to, folder.Path() / name);
    }
    std::vector<std::string> entries = folder.Entries();
    std::vector<std::pair<std::string, std::filesystem::path>> before;
    for (const auto& [name, to] : row.links)
        before.emplace_back(name, std::filesystem::read_symlink(folder.Path() / name));

    Save();
    if (row.saved != nullptr) {
        EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
        EXPECT_EQ(ReadBytes(folder.Path() / row.saved), TextOf(LevelGrid{}));
        entries.push_back(row.saved);
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    } else {
        std::string reason = row.reason;
        if (const std::size_t at = reason.find('$'); at != std::string::npos) reason.replace(at, 1, folder.Str());
        ExpectReported((folder.Path() / "Created Levels").string(), reason);
        EXPECT_EQ(ReadBytes(folder.Path() / "stick" / "lvl.x"), earlier);
        EXPECT_EQ(ReadBytes(folder.Path() / "plain"), earlier);
    }
    for (const auto& [name, to] : before) {
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / name)) << name;
        EXPECT_EQ(std::filesystem::read_symlink(folder.Path() / name), to) << name;
    }
    EXPECT_EQ(folder.Entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, Links,
    testing::Values(
        LinkCase{"ToAFile", {{"Created Levels", "$/stick/lvl.x"}}, "stick/lvl.x"},
        LinkCase{"RelativeToAFile", {{"Created Levels", "stick/lvl.x"}}, "stick/lvl.x"},
        LinkCase{"ChainOfTwo", {{"Created Levels", "hop"}, {"hop", "$/stick/lvl.x"}}, "stick/lvl.x"},
        LinkCase{"ChainThroughAFolderLink", {{"Created Levels", "card/lvl.x"}, {"card", "stick"}}, "stick/lvl.x"},
        LinkCase{"ToAFileNotYetMade", {{"Created Levels", "stick/new"}}, "stick/new"},
        LinkCase{"ChainToAFileNotYetMade", {{"Created Levels", "hop"}, {"hop", "stick/new"}}, "stick/new"},
        LinkCase{"IntoAMissingFolder",
                 {{"Created Levels", "$/gone/lvl.x"}},
                 nullptr,
                 "No such file or directory: the link leads into the folder \"$/gone\", which is missing"},
        LinkCase{"ToItself", {{"Created Levels", "Created Levels"}}, nullptr, "Too many levels of symbolic links"},
        LinkCase{"Loop",
                 {{"Created Levels", "hop"}, {"hop", "Created Levels"}},
                 nullptr,
                 "Too many levels of symbolic links"},
        LinkCase{"ThroughARegularFile", {{"Created Levels", "plain/lvl.x"}}, nullptr, "Not a directory"},
        LinkCase{"ChainThroughARegularFile",
                 {{"Created Levels", "hop"}, {"hop", "$/plain/lvl.x"}},
                 nullptr,
                 "Not a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// A bare file name is in the current folder: the file, and the file a relative link there leads
// to, are saved in it, and that folder is flushed.
TEST_F(FailedSave, ABareNameIsSavedInTheCurrentFolder) {
    struct InFolder {
        const std::filesystem::path before = std::filesystem::current_path();
        explicit InFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        ~InFolder() { std::filesystem::current_path(before); }
    } here(folder.Path());
    std::filesystem::create_directory("kivo-stick");
    std::filesystem::create_symlink("kivo-stick/lvl.x", "link");
    for (const std::string name : {"lvl.x", "link"}) EXPECT_TRUE(SaveToFile(LevelGrid{}, toolkit, files, name)) << name;
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_EQ(ReadBytes(folder.Path() / "lvl.x"), TextOf(LevelGrid{}));
    EXPECT_EQ(ReadBytes(folder.Path() / "kivo-stick" / "lvl.x"), TextOf(LevelGrid{}));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link"));
}

// The earlier file's permissions stay with the new one; a first save gets the usual ones.
TEST_F(FailedSave, TheEarlierFilesPermissionsStay) {
    const auto target = folder.Path() / "Created Levels";
    Save();
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0666 & ~mask));
    std::filesystem::permissions(target, std::filesystem::perms(0604));
    Save();
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0604));
}

// Under the temporary file's name, anything but a regular file is not a leftover of a save: it is
// left as it is and the save refused.
TEST_F(FailedSave, ANodeUnderTheTemporaryNameIsLeftAlone) {
    const auto target = folder.Path() / "Created Levels";
    const auto temp = folder.Path() / (std::string("Created Levels") + kSaveSuffix);
    const auto other = folder.Path() / "other";
    const std::pair<const char*, std::function<void()>> nodes[] = {
        {"folder", [&] { std::filesystem::create_directory(temp); }},
        {"FIFO", [&] { ASSERT_EQ(mkfifo(temp.c_str(), 0644), 0); }},
        {"link to a file", [&] { std::filesystem::create_symlink(other, temp); }},
    };
    for (const auto& [what, make] : nodes) {
        SCOPED_TRACE(what);
        std::filesystem::remove(temp);
        WriteBytes(target, earlier);
        WriteBytes(other, "another file");
        make();
        const auto type = std::filesystem::symlink_status(temp).type();
        toolkit.boxes.clear();
        Save();
        ExpectReported(target.string(), "\"" + temp.string() + "\" is in the way and is not a regular file");
        EXPECT_EQ(std::filesystem::symlink_status(temp).type(), type);
        EXPECT_EQ(ReadBytes(other), "another file");
        EXPECT_EQ(ReadBytes(target), earlier);
    }
}

}  // namespace
