// Where a program's pictures are and where Save to Disk writes, from what lies around the program's
// folder: a portable program keeps everything beside itself; one installed under a prefix on Linux
// reads PREFIX/share/kivo/Pic, one installed by the Windows installer (installed.txt beside it)
// keeps its pictures beside itself; an installed one writes into the user's folder for levels.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/InstallLayout.h"
#include "platform/NativePathStyle.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TempFolder.h"

#ifdef _WIN32
#include "tests/support/DocumentsFolder.h"
#include "tests/support/WindowsTools.h"
#else
#include <sys/stat.h>
#endif

using namespace kivo;
using namespace kivo::testing_support;

namespace {

enum class Made { Nothing, Folder, File };

struct LayoutCase {
    const char* name;
    Made beside;  // PREFIX/bin/Pic
    Made shared;  // PREFIX/share/kivo/Pic
    Made note;    // PREFIX/bin/installed.txt, the Windows installer's
    bool installed;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layouts : public testing::TestWithParam<LayoutCase> {
protected:
    TempFolder prefix;
    const std::filesystem::path bin = prefix.Path() / "bin";
    const std::filesystem::path share = prefix.Path() / "share" / "kivo";

    static void Make(const std::filesystem::path& at, Made what) {
        std::filesystem::create_directories(at.parent_path());
        if (what == Made::Folder) std::filesystem::create_directory(at);
        if (what == Made::File) WriteBytes(at, "not a folder");
    }
    void SetUp() override {
        std::filesystem::create_directories(bin);
        Make(bin / "Pic", GetParam().beside);
        Make(share / "Pic", GetParam().shared);
        Make(bin / "installed.txt", GetParam().note);
    }
};

// On Linux the pictures come from Pic beside the program first, then from share/kivo/Pic beside
// its folder; with neither, from the program's folder, where none is found and the built-in ones
// stand in. Only a folder counts. On Windows they are always beside the program, installed or not.
TEST_P(Layouts, PicturesBesideTheProgramFirstThenInTheSharedFolder) {
    EXPECT_EQ(IsInstalled(bin.string()), GetParam().installed);
    const bool shared = GetParam().installed && kNativePathStyle == PathStyle::Posix;
    EXPECT_EQ(PictureHome(bin.string()), shared ? share.string() : bin.string());
}

// A portable program saves beside itself and makes no folder of the user's.
TEST_P(Layouts, APortableProgramSavesBesideItselfAnInstalledOneInTheUsersDataFolder) {
    const std::filesystem::path data = prefix.Path() / "data";
#ifdef _WIN32
    if (GetParam().installed && !ScopedDocumentsFolder::Allowed())
        GTEST_SKIP() << "moves the Documents folder: runs only in the throwaway Wine prefix of make test-windows";
    std::filesystem::create_directory(data);
    const ScopedDocumentsFolder documents(data);
    const std::filesystem::path user = data / "KIVO";
#else
    const ScopedVariable xdg("XDG_DATA_HOME", data.string());
    const std::filesystem::path user = data / "kivo";
#endif
    const Result<std::string> folder = LevelFolderOf(bin.string());
    ASSERT_TRUE(folder) << folder.Error().reason;
    EXPECT_EQ(*folder, GetParam().installed ? user.string() : bin.string());
    EXPECT_EQ(std::filesystem::is_directory(user), GetParam().installed);
}

#ifdef _WIN32
// The installer's note alone tells: the zip's files beside it are the same either way, and a
// Linux prefix's layout means nothing on Windows.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Layouts,
    testing::Values(LayoutCase{"Unpacked", Made::Folder, Made::Nothing, Made::Nothing, false},
                    LayoutCase{"Installed", Made::Folder, Made::Nothing, Made::File, true},
                    LayoutCase{"InstalledWithoutPictures", Made::Nothing, Made::Nothing, Made::File, true},
                    LayoutCase{"AFolderNamedLikeTheNoteIsNoNote", Made::Folder, Made::Nothing, Made::Folder, false},
                    LayoutCase{"ALinuxPrefixIsNoInstall", Made::Nothing, Made::Folder, Made::Nothing, false}),
    [](const auto& info) { return std::string(info.param.name); });
#else
INSTANTIATE_TEST_SUITE_P(
    Prefixes, Layouts,
    testing::Values(LayoutCase{"BuildTree", Made::Folder, Made::Nothing, Made::Nothing, false},
                    LayoutCase{"PicBesideWinsOverTheSharedOne", Made::Folder, Made::Folder, Made::Nothing, false},
                    LayoutCase{"Installed", Made::Nothing, Made::Folder, Made::Nothing, true},
                    LayoutCase{"Neither", Made::Nothing, Made::Nothing, Made::Nothing, false},
                    LayoutCase{"AFileNamedPicBesideIsNoFolder", Made::File, Made::Folder, Made::Nothing, true},
                    LayoutCase{"AFileNamedPicSharedIsNoFolder", Made::Nothing, Made::File, Made::Nothing, false},
                    LayoutCase{"TheWindowsInstallersNoteMeansNothingHere", Made::Nothing, Made::Nothing, Made::File,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });
#endif

TEST(Layout, AProgramWhoseFolderIsUnknownOrTheRootHasNoSharedFolder) {
    EXPECT_FALSE(IsInstalled(""));
    EXPECT_EQ(PictureHome(""), "");
    const Result<std::string> folder = LevelFolderOf("");
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, "");
}

#ifdef _WIN32

// A program the installer laid out, installed.txt beside it.
struct InstalledOnWindows : testing::Test {
    TempFolder root;
    const std::filesystem::path bin = root.Path() / "Programs" / "KIVO";
    void SetUp() override {
        if (!ScopedDocumentsFolder::Allowed())
            GTEST_SKIP() << "moves the Documents folder: runs only in the throwaway Wine prefix of make test-windows";
        std::filesystem::create_directories(bin / "Pic");
        WriteBytes(bin / "installed.txt", "");
    }
};

// The levels go into KIVO in the Documents folder wherever the user has moved it: that folder and
// any missing one above it are made, a folder that is there is kept with what it holds, and asking
// where makes nothing.
TEST_F(InstalledOnWindows, LevelsGoIntoKivoInTheDocumentsFolderWhereverItIs) {
    const struct {
        const char* name;
        std::filesystem::path documents;
        bool documentsThere;
    } cases[] = {
        {"the usual", root.Path() / "Users" / "ann" / "Documents", true},
        {"moved to a folder not made yet", root.Path() / "D" / "My Levels" / "Docs", false},
        {"outside every code page", root.Path() / std::filesystem::path(L"\u0928\u092e\u0938\u094d\u0924\u0947"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.documentsThere) std::filesystem::create_directories(c.documents);
        const ScopedDocumentsFolder documents(c.documents);
        const std::filesystem::path expected = c.documents / "KIVO";
        const Result<std::string> data = UserDataFolder();
        ASSERT_TRUE(data) << data.Error().reason;
        EXPECT_EQ(*data, Utf8(expected));
        EXPECT_FALSE(std::filesystem::exists(expected)) << "asking where makes nothing";
        const Result<std::string> folder = LevelFolderOf(bin.string());
        ASSERT_TRUE(folder) << folder.Error().reason;
        EXPECT_EQ(*folder, *data);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
        WriteBytes(expected / "Created Levels", "kept");
        ASSERT_TRUE(LevelFolderOf(bin.string()));
        EXPECT_TRUE(std::filesystem::exists(expected / "Created Levels")) << "a folder that is there is kept";
    }
}

// No folder can be made through a file: the failure names the folder for levels and the one that
// could not be made.
TEST_F(InstalledOnWindows, AFolderThatCannotBeMadeIsAFailureThatSaysWhy) {
    WriteBytes(root.Path() / "file", "");
    const ScopedDocumentsFolder documents(root.Path() / "file" / "Documents");
    const Result<std::string> folder = LevelFolderOf(bin.string());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.Error().path, Utf8(root.Path() / "file" / "Documents" / "KIVO"));
    EXPECT_EQ(folder.Error().reason,
              "the folder \"" + Utf8(root.Path() / "file") + "\" cannot be made: " + std::strerror(ENOTDIR));
}

#else

// An installed program in PREFIX/bin with its pictures in PREFIX/share/kivo/Pic.
struct Installed : testing::Test {
    TempFolder root;
    const std::filesystem::path bin = root.Path() / "usr" / "bin";
    void SetUp() override {
        std::filesystem::create_directories(bin);
        std::filesystem::create_directories(root.Path() / "usr" / "share" / "kivo" / "Pic");
    }
    static unsigned Mode(const std::filesystem::path& folder) {
        struct stat info {};
        return stat(folder.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

// XDG_DATA_HOME when it is an absolute path, else ~/.local/share; every folder made on the way
// is the user's alone, and a folder that is there keeps its mode.
TEST_F(Installed, TheUsersDataFolderIsMadeForTheUserAlone) {
    const std::filesystem::path home = root.Path() / "home";
    std::filesystem::create_directory(home);
    std::filesystem::permissions(home, std::filesystem::perms(0755));
    const ScopedVariable homeVariable("HOME", home.string());
    const struct {
        std::optional<std::string> xdg;
        std::filesystem::path expected;
        std::vector<std::filesystem::path> made;
    } cases[] = {
        {(root.Path() / "x" / "data").string(),
         root.Path() / "x" / "data" / "kivo",
         {root.Path() / "x", root.Path() / "x" / "data", root.Path() / "x" / "data" / "kivo"}},
        {std::nullopt,
         home / ".local" / "share" / "kivo",
         {home / ".local", home / ".local" / "share", home / ".local" / "share" / "kivo"}},
        {"", home / ".local" / "share" / "kivo", {}},
        {"relative/data", home / ".local" / "share" / "kivo", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        const ScopedVariable xdg("XDG_DATA_HOME", c.xdg);
        const Result<std::string> data = UserDataFolder();
        ASSERT_TRUE(data) << data.Error().reason;
        EXPECT_EQ(*data, c.expected.string());
        EXPECT_FALSE(std::filesystem::exists(c.expected)) << "asking where makes nothing";
        const Result<std::string> folder = LevelFolderOf(bin.string());
        ASSERT_TRUE(folder) << folder.Error().reason;
        EXPECT_EQ(*folder, c.expected.string());
        for (const auto& made : c.made) EXPECT_EQ(Mode(made), 0700u) << made;
        std::filesystem::remove_all(c.expected);
    }
    EXPECT_EQ(Mode(home), 0755u);
    std::filesystem::create_directory(home / ".local" / "share" / "kivo");
    std::filesystem::permissions(home / ".local" / "share" / "kivo", std::filesystem::perms(0750));
    const ScopedVariable xdg("XDG_DATA_HOME", std::nullopt);
    ASSERT_TRUE(LevelFolderOf(bin.string()));
    EXPECT_EQ(Mode(home / ".local" / "share" / "kivo"), 0750u);
}

// No folder can be made through a file: the failure names the data folder and the one that could
// not be made, and without HOME there is no data folder at all.
TEST_F(Installed, AFolderThatCannotBeMadeOrNoHomeIsAFailureThatSaysWhy) {
    WriteBytes(root.Path() / "file", "");
    const ScopedVariable xdg("XDG_DATA_HOME", (root.Path() / "file" / "data").string());
    const Result<std::string> folder = LevelFolderOf(bin.string());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.Error().path, (root.Path() / "file" / "data" / "kivo").string());
    EXPECT_EQ(folder.Error().reason,
              "the folder \"" + (root.Path() / "file").string() + "\" cannot be made: " + std::strerror(ENOTDIR));

    const ScopedVariable noXdg("XDG_DATA_HOME", std::nullopt);
    const ScopedVariable noHome("HOME", std::nullopt);
    const Result<std::string> none = LevelFolderOf(bin.string());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Error().reason, "neither XDG_DATA_HOME nor HOME names a folder");
}

#endif

}  // namespace
