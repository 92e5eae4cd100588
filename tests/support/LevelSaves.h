#pragma once
// Save to PSP and Save to Disk as the program runs them: an edited level holding the board, saved
// by its own commands, which look at a file they know before writing over it.

#include <optional>
#include <string>

#include "app/EditedLevel.h"
#include "app/FileSystem.h"
#include "app/MemoryStick.h"
#include "app/Toolkit.h"
#include "model/LevelGrid.h"
#include "model/PathStyle.h"
#include "tests/support/MemoryReader.h"

namespace kivo::testing_support {

// A level of its own for each save, so it knows no file yet and its reader is never asked.
class SavedLevel {
public:
    SavedLevel(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style)
        : level_({toolkit, files, reader_, style}) {
        level_.Editor().Load(grid);
    }
    // The path written, or nothing when no file was written.
    std::optional<std::string> Written(bool saved) const {
        return saved ? std::optional<std::string>(level_.Path()) : std::nullopt;
    }
    EditedLevel& Level() { return level_; }

private:
    MemoryReader reader_;
    EditedLevel level_;
};

inline std::optional<std::string> SaveToPsp(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files, PathStyle style,
                                            const Drives& drives = {}) {
    SavedLevel saved(grid, toolkit, files, style);
    return saved.Written(saved.Level().SaveToPsp(drives));
}

inline std::optional<std::string> SaveToDisk(const LevelGrid& grid, Toolkit& toolkit, FileSystem& files,
                                             PathStyle style) {
    SavedLevel saved(grid, toolkit, files, style);
    return saved.Written(saved.Level().SaveToDisk());
}

}  // namespace kivo::testing_support
