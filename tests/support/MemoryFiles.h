#pragma once
// A file system kept in memory, for the commands' tests: it records the paths asked for and keeps
// each file's text, or refuses every file when told to.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/FileSystem.h"

namespace kivo::testing_support {

class MemoryFiles final : public FileSystem {
    std::map<std::string, std::string> own_;

public:
    MemoryFiles() = default;
    // Files written land in the store given, so that a reader of it finds them, as on a disk.
    explicit MemoryFiles(std::map<std::string, std::string>& store) : files(store) {}
    MemoryFiles(const MemoryFiles&) = delete;
    MemoryFiles& operator=(const MemoryFiles&) = delete;

    Result<std::unique_ptr<TextFile>> CreateTextFile(const std::string& path) override {
        paths.push_back(path);
        if (refuse) return Failure{path, "No such file or directory"};
        return std::unique_ptr<TextFile>(std::make_unique<File>(files[path]));
    }
    bool refuse = false;
    std::vector<std::string> paths;
    std::map<std::string, std::string>& files = own_;

private:
    struct File final : TextFile {
        explicit File(std::string& target) : target(target) {}
        void write(std::string_view text) override { buffer.write(text); }
        void Writeline(std::string_view text) override { buffer.Writeline(text); }
        void WriteBlankLines(int count) override { buffer.WriteBlankLines(count); }
        Result<> Commit() override {
            target = buffer.Text();
            return {};
        }
        std::string& target;
        MemoryText buffer;
    };
};

}  // namespace kivo::testing_support
