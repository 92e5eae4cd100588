#pragma once
// A file reader over files kept in memory, recording what it was asked for.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/FileReader.h"

namespace kivo::testing_support {

// Files by path, each with a time of last change (0 unless set); any other path is missing.
class MemoryReader final : public FileReader {
public:
    Result<std::string> Read(const std::string& path, std::size_t maxBytes) override {
        reads.push_back(path);
        limits.push_back(maxBytes);
        const auto file = files.find(path);
        if (file == files.end()) return Failure{path, "No such file or directory"};
        return file->second;
    }
    Result<std::int64_t> ModifiedTime(const std::string& path) override {
        if (!files.contains(path)) return Failure{path, "No such file or directory"};
        const auto time = times.find(path);
        return time == times.end() ? 0 : time->second;
    }
    bool Gone(const std::string& path) override { return !files.contains(path); }
    std::map<std::string, std::string> files;
    std::map<std::string, std::int64_t> times;
    std::vector<std::string> reads;
    std::vector<std::size_t> limits;
};

}  // namespace kivo::testing_support
