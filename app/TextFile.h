#pragma once
// Creating the level file: a file-system object that makes text files, and the stream it returns.

#include <memory>
#include <stdexcept>
#include <string>

#include "TextOutput.h"

namespace kivo {

// A file that could not be created, written or completed; what() names the path and the reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextFile : public TextOutput {
public:
    // Completes the file. Until then the earlier file at the path, if any, is untouched.
    virtual void Close() = 0;
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    // Creates or replaces the file at path in an existing folder; never creates folders. Throws FileError.
    virtual std::unique_ptr<TextFile> CreateTextFile(const std::string& path) = 0;
};

}  // namespace kivo
