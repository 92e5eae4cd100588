#pragma once
// Creating the level file: a file-system object that makes text files, and the stream it returns.

#include <memory>
#include <string>
#include <utility>

#include "app/Failure.h"
#include "leveltext/TextOutput.h"

namespace kivo {

// The writes only gather the text; Commit is the whole save: it writes the text to a new file
// beside the level, flushes it to the disk and renames it over the level's name.
class TextFile : public TextOutput {
public:
    // Completes the file, or says why it could not. Until then the earlier file at the path, if
    // any, is untouched, and after a failure it still is.
    virtual Result<> Commit() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates or replaces the file at path in an existing folder; never creates folders. The
    // failure names the path as it was given.
    virtual Result<std::unique_ptr<TextFile>> CreateTextFile(const std::string& path) = 0;
};

}  // namespace kivo
