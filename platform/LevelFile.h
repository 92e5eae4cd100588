#pragma once
// The real file system: level files are written to a temporary file beside the target, flushed to
// the disk and only then put in its place, so a failed save leaves the earlier level as it was.

#include "TextFile.h"

namespace kivo {

class SaveFileSystem final : public FileSystem {
public:
    std::unique_ptr<TextFile> CreateTextFile(const std::string& path) override;
};

}  // namespace kivo
