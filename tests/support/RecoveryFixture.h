#pragma once
// A state folder of the test's own for the recovery files, the files left behind in it, and the
// levels and lines the recovery tests share.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Recovery.h"
#include "platform/NativePathStyle.h"
#include "platform/RecoveryFolder.h"
#include "platform/SaveFileSystem.h"
#include "platform/SmallFileReader.h"
#include "tests/support/FakeToolkit.h"
#include "tests/support/MemoryFiles.h"
#include "tests/support/MemoryReader.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TextOf.h"

namespace kivo::testing_support {

inline LevelGrid Built() {
    LevelGrid grid;
    grid.Set(4, 6, kPlayer);
    grid.Set(12, 8, kExit);
    grid.Set(7, 3, 61);
    return grid;
}

// A level with the board in the file at path (none when empty), and the services it was made with.
struct Made {
    Made(const std::string& path, const LevelGrid& grid, PathStyle style = kNativePathStyle)
        : level({toolkit, files, reader, style}) {
        if (path.empty()) {
            level.Editor().Load(grid);
        } else {
            reader.files[path] = TextOf(grid);
            EXPECT_TRUE(level.OpenFile(path)) << path;
        }
    }
    FakeToolkit toolkit;
    MemoryFiles files;
    MemoryReader reader;
    EditedLevel level;
};

// A level as the editor holds it after a few clicks, in the file at path.
struct Edited : Made {
    explicit Edited(const std::string& path = {}, PathStyle style = kNativePathStyle) : Made(path, LevelGrid{}, style) {
        level.Editor().Select(4);
        level.Editor().PlaceAt({5, 5});
        level.Editor().PlaceAt({5, 6});
    }
};

// The lines for standard error.
struct Lines {
    std::vector<std::string> lines;
    Warn Sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

// Sets the file's time of last change to the local time given, on 2026-12-21.
inline void SetChanged(const std::filesystem::path& path, int hour, int minute) {
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 11;
    local.tm_mday = 21;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    const auto when = std::chrono::system_clock::from_time_t(std::mktime(&local));
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(when));
}

// The recovery text of a level with the file and board given.
inline std::string TextOfLevel(const std::string& path, const LevelGrid& grid) {
    return RecoveryText(Made(path, grid).level);
}

class RecoveryTest : public testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path State() const { return folder.Path() / "state" / "kivo"; }
    std::string Folder() const { return State().string(); }
    // A level's file in the test's folder, as a user's dialog names it.
    std::string LevelPath(const std::string& name = "lvl.x") const {
        return (folder.Path() / "levels").string() + Separator(kNativePathStyle) + name;
    }
    // The state folder as the editor makes it.
    void MakeState() const {
        std::filesystem::create_directories(State());
        std::filesystem::permissions(folder.Path() / "state", std::filesystem::perms::owner_all);
        std::filesystem::permissions(State(), std::filesystem::perms::owner_all);
    }
    // A file left behind by an editor that no longer runs: one without its lock held.
    std::filesystem::path LeaveBehind(const std::string& id, const std::string& text) const {
        MakeState();
        const auto path = State() / ("level-" + id + kRecoverySuffix);
        WriteBytes(path, text);
        return path;
    }
    // The folder's entries whose names end so.
    std::vector<std::string> EndingIn(const std::string& end) const {
        std::vector<std::string> found;
        for (const std::string& name : folder.Entries())
            if (name.ends_with(end)) found.push_back(name);
        return found;
    }
    // The files left behind that the editor could take now, each let go again.
    static std::vector<std::string> Takeable(RecoveryFolder& files) {
        std::vector<std::string> paths;
        for (const LeftBehind& file : files.LeftBehindFiles()) {
            if (!files.Take(file)) continue;
            paths.push_back(file.path);
            files.Release(file);
        }
        return paths;
    }
};

// Offering the files left behind to a level just started, with scripted answers.
class Offer : public RecoveryTest {
protected:
    FakeToolkit toolkit;
    SmallFileReader reader;
    RecoveryFolder files{Folder()};
    Lines errors;
    KeptRecovery kept{files, errors.Sink()};
    MemoryFiles levelFiles;
    EditedLevel level{{toolkit, levelFiles, reader, kNativePathStyle}};

    std::optional<Changed> OfferAll() { return OfferLeftBehind(level, kept); }
};

}  // namespace kivo::testing_support
