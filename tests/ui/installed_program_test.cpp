// The real program laid out as an install puts it, PREFIX/bin/kivo beside PREFIX/share/kivo/Pic:
// it reads its pictures there and saves to Disk into the user's data folder, made for the user
// alone, leaving the prefix as it was; laid out as the build tree, it saves beside itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

using namespace kivo;
using namespace kivo::testing_support;

namespace {

// Starts the program, which chooses Save to Disk once shown and ends, with the data folder given.
Ran SaveOnce(const std::filesystem::path& program, const std::filesystem::path& data) {
    const std::filesystem::path above = program.parent_path().parent_path();
    const Child child = StartChild(program, {}, KIVO_SAVE_AT_START, above / "runtime", above / "state",
                                   [&data] { setenv("XDG_DATA_HOME", data.c_str(), 1); });
    return RunToEnd(child);
}

unsigned Mode(const std::filesystem::path& folder) {
    struct stat info {};
    return stat(folder.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Everything below the folder, relative to it.
std::vector<std::string> Tree(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(InstalledProgram, SavesToDiskInTheUsersDataFolderAndReadsItsSharedPictures) {
    TempFolder root;
    const auto prefix = root.Path() / "prefix";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(prefix / "share" / "kivo");
    std::filesystem::copy_file(KIVO_PROGRAM, prefix / "bin" / "kivo");
    std::filesystem::copy(KIVO_PIC_DIR, prefix / "share" / "kivo" / "Pic");
    std::filesystem::remove(prefix / "share" / "kivo" / "Pic" / "rock.BMP");  // the one picture reported missing
    const auto bin = Tree(prefix / "bin"), share = Tree(prefix / "share");
    const auto data = root.Path() / "data";

    const Ran run = SaveOnce(prefix / "bin" / "kivo", data);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << run.errors;
    EXPECT_EQ(run.output, "window: KIVO alpha\nsaved\n");
    const std::string missing =
        "KIVO: cannot read the picture " + (prefix / "share" / "kivo" / "Pic" / "rock.BMP").string();
    EXPECT_NE(run.errors.find(missing), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("cannot read the picture " + (prefix / "bin").string()), std::string::npos) << run.errors;
    EXPECT_EQ(ReadBytes(data / "kivo" / "Created Levels"), TextOf(LevelGrid{}));
    EXPECT_EQ(Mode(data), 0700u);
    EXPECT_EQ(Mode(data / "kivo"), 0700u);
    EXPECT_EQ(Tree(prefix / "bin"), bin) << "the installed tree was written to";
    EXPECT_EQ(Tree(prefix / "share"), share) << "the installed tree was written to";
}

TEST(PortableProgram, SavesToDiskBesideItselfAndMakesNoDataFolder) {
    TempFolder root;
    const auto home = root.Path() / "kivo";
    std::filesystem::create_directories(home);
    std::filesystem::copy_file(KIVO_PROGRAM, home / "kivo");
    std::filesystem::copy(KIVO_PIC_DIR, home / "Pic");
    // A shared folder beside it does not make it an installed program while Pic is beside it.
    std::filesystem::create_directories(root.Path() / "share" / "kivo");
    std::filesystem::copy(KIVO_PIC_DIR, root.Path() / "share" / "kivo" / "Pic");
    const auto data = root.Path() / "data";

    const Ran run = SaveOnce(home / "kivo", data);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << run.status << run.errors;
    EXPECT_EQ(run.output, "window: KIVO alpha\nsaved\n");
    EXPECT_EQ(ReadBytes(home / "Created Levels"), TextOf(LevelGrid{}));
    EXPECT_FALSE(std::filesystem::exists(data));
}

}  // namespace
