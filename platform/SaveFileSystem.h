#pragma once
// The real file system: a level file is written to a temporary file beside the target (its name
// and kSaveSuffix, which the next save of a killed one reuses), flushed to the disk and only then
// renamed over it, so a failed save leaves the earlier level as it was. A target that is not a
// regular file, or that another program holds locked, is refused; a link is followed to its file.
// Pinned by save_file_system_test, save_file_system_posix_test, save_file_system_windows_test and SaveFaults.
//
// Written by hand rather than with QSaveFile, which ignores a failed flush, never flushes the
// folder after the rename, replaces a FIFO or a file another program holds locked, and takes the
// name as a QString, which cannot carry the bytes of a name that is not valid in the locale.

#include "app/FileSystem.h"

namespace kivo {

inline constexpr const char* kSaveSuffix = ".kivo-save";

class SaveFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<TextFile>> CreateTextFile(const std::string& path) override;
};

// Makes a write past the process's file-size limit fail with a reason instead of ending the
// program (POSIX delivers SIGXFSZ, which kills by default). Called once at start-up.
void ReportFileSizeLimitAsError();

}  // namespace kivo
