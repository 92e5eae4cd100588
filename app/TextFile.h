#pragma once
// Creating the level file: a file-system object that makes text files, and the stream it returns.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "Failure.h"
#include "TextOutput.h"

namespace kivo {

// A file that could not be created, written or completed: the path as it was given and the
// system's reason, kept apart so the message can lay them out (a path may hold any character).
// Thrown by the recovery files only; the level file's calls return a Failure instead.
class FileError : public std::runtime_error {
public:
    FileError(std::string path, std::string reason)
        : std::runtime_error(reason), path_(std::move(path)), reason_(std::move(reason)) {}
    const std::string& Path() const { return path_; }
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

// The writes only gather the text; Close puts it on the disk.
class TextFile : public TextOutput {
public:
    // Completes the file, or says why it could not. Until then the earlier file at the path, if
    // any, is untouched, and after a failure it still is.
    virtual Result<> Close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates or replaces the file at path in an existing folder; never creates folders. The
    // failure names the path as it was given.
    virtual Result<std::unique_ptr<TextFile>> CreateTextFile(const std::string& path) = 0;
};

}  // namespace kivo
