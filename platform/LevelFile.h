#pragma once
// The real file system: a level file is written to a temporary file beside the target, flushed to
// the disk and only then renamed over it, so a failed save leaves the earlier level as it was.
//
// The temporary file is the target's name followed by kSaveSuffix. A save that is killed before
// its rename leaves it behind; the next save of the same target reuses that name and so removes
// it. No other file is ever removed or replaced, and a target that is there but is not a regular
// file (a device, a FIFO, a socket, a folder) is refused. A link to a regular file is followed:
// the file it leads to is replaced and the link stays. No lock is waited for: on POSIX systems a
// target that another program holds locked, or a temporary file another save holds, is refused.

#include "TextFile.h"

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
