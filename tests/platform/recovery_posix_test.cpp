// The recovery folder where POSIX systems differ: links planted at its names, a state folder that
// is not the user's own, the modes of what it makes, the descriptor limit, the environment that
// names the folder and the local time in the question.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include "tests/support/RecoveryFixture.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

std::string OwnStem() { return "level-" + std::to_string(getpid()); }

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

bool IsLink(const std::filesystem::path& path) { return std::filesystem::is_symlink(path); }

// Whatever the process's mask, what the editor makes is the user's alone.
TEST_F(RecoveryTest, TheFolderIsMadeForTheUserAloneAndSoAreItsFiles) {
    const mode_t mask = umask(0);
    RecoveryFolder files(Folder());
    const Result<> written = files.Write("level");
    umask(mask);
    ASSERT_TRUE(written) << written.Error().reason;
    EXPECT_EQ(ModeOf(State()), 0700u);
    EXPECT_EQ(ModeOf(State().parent_path()), 0700u) << "a folder above made too";
    ASSERT_TRUE(files.OwnPath());
    EXPECT_EQ(ModeOf(*files.OwnPath()), 0600u);
    EXPECT_EQ(ModeOf(State() / (OwnStem() + kLockSuffix)), 0600u);
}

// Nothing is written or looked for in a folder that others may change: a file left behind there is
// not offered and no lock file is swept; the write says why.
TEST_F(RecoveryTest, AFolderThatIsNotTheUsersOwnIsNotUsed) {
    const struct {
        const char* what;
        std::function<void(const std::filesystem::path&)> make;
        std::string reason;
        bool needsRoot;
    } cases[] = {
        {"mode 0777", [](const auto& at) { chmod(at.c_str(), 0777); }, "the folder can be written by other users",
         false},
        {"mode 0730", [](const auto& at) { chmod(at.c_str(), 0730); }, "the folder can be written by other users",
         false},
        {"mode 0702", [](const auto& at) { chmod(at.c_str(), 0702); }, "the folder can be written by other users",
         false},
        {"owned by another user", [](const auto& at) { EXPECT_EQ(chown(at.c_str(), 65534, 65534), 0); },
         "the folder is owned by another user", true},
        {"a link to a folder of the user's",
         [](const auto& at) {
             const auto real = at.parent_path() / "real";
             std::filesystem::rename(at, real);
             std::filesystem::create_directory_symlink(real, at);
         },
         "the folder is a link, not a folder of the user's own", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needsRoot && geteuid() != 0) continue;  // only root can give a folder away
        std::filesystem::remove_all(State().parent_path());
        LeaveBehind("7", TextOfLevel(LevelPath(), Built()));
        WriteBytes(State() / ("level-8" + std::string(kLockSuffix)), "");
        c.make(State());
        const std::vector<std::string> before = folder.Entries();

        RecoveryFolder files(Folder());
        EXPECT_EQ(files.LeftBehindFiles().size(), 0u);
        const Result<> written = files.Write("level");
        ASSERT_FALSE(written);
        EXPECT_EQ(written.Error().path, Folder());
        EXPECT_EQ(written.Error().reason, c.reason);
        EXPECT_EQ(folder.Entries(), before);
    }
}

TEST_F(RecoveryTest, AFolderOfTheUsersOwnWithMode0700IsUsed) {
    LeaveBehind("7", TextOfLevel(LevelPath(), Built()));
    ASSERT_EQ(ModeOf(State()), 0700u);
    RecoveryFolder files(Folder());
    EXPECT_EQ(Takeable(files).size(), 1u);
    EXPECT_TRUE(files.Write("level"));
}

// Whatever is planted at this editor's own names, nothing outside the folder changes: a link is
// replaced, never written through, and a name that holds anything else is not taken.
TEST_F(RecoveryTest, NoNameOfThisEditorsIsFollowedAsALink) {
    const std::filesystem::path level = folder.Path() / "levels" / "lvl.x";
    const std::filesystem::path away = folder.Path() / "away" / "missing.x";
    const std::string recovery = OwnStem() + kRecoverySuffix;
    const struct {
        const char* what;
        std::string name;       // planted at this name of the state folder
        std::string kind;       // "link to level", "link to missing", "folder", "fifo"
        std::string writtenAs;  // the recovery file's name once written
    } cases[] = {
        {"a link at the recovery file's name to a level", recovery, "link to level", recovery},
        {"a link at its name to where no file is", recovery, "link to missing", recovery},
        {"a folder at its name", recovery, "folder", OwnStem() + "-1" + kRecoverySuffix},
        {"a FIFO at its name", recovery, "fifo", OwnStem() + "-1" + kRecoverySuffix},
        {"a link at its temporary file's name", recovery + kSaveSuffix, "link to level", recovery},
        {"a link at its lock file's name", OwnStem() + kLockSuffix, "link to level",
         OwnStem() + "-1" + kRecoverySuffix},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder.Path() / "state");
        std::filesystem::remove_all(folder.Path() / "away");
        std::filesystem::create_directories(level.parent_path());
        std::filesystem::create_directories(away.parent_path());
        WriteBytes(level, TextOf(Built()));
        MakeState();
        const auto planted = State() / c.name;
        if (c.kind == "link to level") std::filesystem::create_symlink(level, planted);
        if (c.kind == "link to missing") std::filesystem::create_symlink(away, planted);
        if (c.kind == "folder") std::filesystem::create_directories(planted / "inside");
        if (c.kind == "fifo") {
            ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
        }
        {
            RecoveryFolder files(Folder());
            const Result<> written = files.Write("recovery text");
            ASSERT_TRUE(written) << written.Error().reason;
            ASSERT_TRUE(files.OwnPath());
            EXPECT_EQ(std::filesystem::path(*files.OwnPath()).filename(), c.writtenAs);
            EXPECT_FALSE(IsLink(*files.OwnPath()));
            EXPECT_EQ(ReadBytes(*files.OwnPath()), "recovery text");
            files.Remove();
        }
        EXPECT_EQ(ReadBytes(level), TextOf(Built())) << "the level stays byte for byte";
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(away)));
        if (c.kind == "folder") {
            EXPECT_TRUE(std::filesystem::is_directory(planted / "inside"));
        }
    }
}

// A link among the recovery files is not one: never read, never offered, left alone.
TEST_F(Offer, ALinkLeftBehindIsNeverOffered) {
    const auto real = folder.Path() / "elsewhere.recovery";
    WriteBytes(real, TextOfLevel(LevelPath(), Built()));
    MakeState();
    std::filesystem::create_symlink(real, State() / ("level-5" + std::string(kRecoverySuffix)));
    EXPECT_FALSE(OfferAll());
    EXPECT_EQ(toolkit.boxes, std::vector<Box>{});
    EXPECT_TRUE(IsLink(State() / ("level-5" + std::string(kRecoverySuffix))));
    EXPECT_EQ(ReadBytes(real), TextOfLevel(LevelPath(), Built()));
}

// Restores the descriptor limit at the end of the scope.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t limit) {
        getrlimit(RLIMIT_NOFILE, &old_);
        rlimit lower = old_;
        lower.rlim_cur = limit;
        setrlimit(RLIMIT_NOFILE, &lower);
    }
    ~DescriptorLimit() { setrlimit(RLIMIT_NOFILE, &old_); }

private:
    rlimit old_{};
};

// A lock file that cannot be made for a reason of the system: the write says that reason.
TEST_F(RecoveryTest, AWriteThatFailsGivesTheSystemsReason) {
    MakeState();
    RecoveryFolder files(Folder());
    const int next = dup(0);  // the lowest descriptor free
    close(next);
    Result<> written;
    {
        const DescriptorLimit limit(static_cast<rlim_t>(next) + 1);  // room for the folder alone
        written = files.Write("level");
    }
    ASSERT_FALSE(written);
    EXPECT_EQ(written.Error().path, (State() / (OwnStem() + kLockSuffix)).string());
    EXPECT_EQ(written.Error().reason, std::strerror(EMFILE));
    EXPECT_TRUE(files.Write("level")) << "once descriptors are free again";
}

// A thousand files left behind under a limit of 64 descriptors: one list of them all, none taken
// for damage; half of them removed, the list asks again with the rest.
TEST_F(Offer, AThousandFilesUnderALowDescriptorLimitAreAllOffered) {
    constexpr int kFiles = 1000;
    for (int i = 0; i < kFiles; ++i) LeaveBehind(std::to_string(1000 + i), TextOfLevel("", Built()));
    ListChoice removeHalf{ListChoice::Kind::Remove, {}};
    for (std::size_t row = 0; row < kFiles; row += 2) removeHalf.rows.push_back(row);
    toolkit.listAnswers = {removeHalf};
    {
        const DescriptorLimit limit(64);
        OfferAll();
    }
    ASSERT_EQ(toolkit.listRows.size(), 2u);
    EXPECT_EQ(toolkit.listRows[0].size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(toolkit.listRows[1].size(), static_cast<std::size_t>(kFiles / 2));
    EXPECT_EQ(EndingIn(kSetAsideSuffix), std::vector<std::string>{});
    EXPECT_EQ(EndingIn(kRecoverySuffix).size(), static_cast<std::size_t>(kFiles / 2)) << "the half not removed";
    EXPECT_EQ(EndingIn(kLockSuffix), std::vector<std::string>{});
    EXPECT_EQ(errors.lines, std::vector<std::string>{});
}

TEST(StateFolder, ComesFromXdgStateHomeWhenAbsoluteAndElseFromHome) {
    const struct {
        std::optional<std::string> state, home;
        std::string folder;  // empty when there is none
    } cases[] = {
        {"/var/state", "/home/me", "/var/state/kivo"},
        {std::nullopt, "/home/me", "/home/me/.local/state/kivo"},
        {"", "/home/me", "/home/me/.local/state/kivo"},
        {"relative/state", "/home/me", "/home/me/.local/state/kivo"},
        {"./state", "/home/me", "/home/me/.local/state/kivo"},
        {"/var/state", std::nullopt, "/var/state/kivo"},
        {std::nullopt, std::nullopt, ""},
        {"relative", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state.value_or("(unset)") + " " + c.home.value_or("(unset)"));
        const ScopedVariable state("XDG_STATE_HOME", c.state), home("HOME", c.home);
        const Result<std::string> found = StateFolder();
        if (c.folder.empty()) {
            ASSERT_FALSE(found);
            EXPECT_FALSE(found.Error().reason.empty());
        } else {
            ASSERT_TRUE(found) << found.Error().reason;
            EXPECT_EQ(*found, c.folder);
        }
    }
}

// The time the question gives is the file's last change on the user's clock.
TEST(RestoreQuestion, GivesTheLocalTime) {
    std::string question;
    {
        const ScopedVariable zone("TZ", "KIVO-05:30");  // 5 h 30 ahead of UTC
        tzset();
        question = RestoreQuestion("", 1797867900);  // 2026-12-21 15:45 UTC
    }
    tzset();
    EXPECT_EQ(question,
              "KIVO ended before this level was saved: a new level, last changed 2026-12-21 21:15. Restore it?");
}

}  // namespace
