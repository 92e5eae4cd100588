#pragma once
// Recovery files kept in memory, for the commands' and the window's tests: this editor's own text,
// the files left behind by name, and failures on demand.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/RecoveryFiles.h"

namespace kivo::testing_support {

class MemoryRecovery final : public RecoveryFiles {
public:
    Result<> Write(const std::string& text) override {
        ++writes;
        if (writeFailure) return *writeFailure;
        own = text;
        return {};
    }
    void Remove() override { own.reset(); }
    std::vector<LeftBehind> LeftBehindFiles() override {
        std::vector<LeftBehind> listed;
        for (const auto& [path, file] : files) listed.push_back({path, file.modified});
        std::stable_sort(listed.begin(), listed.end(),
                         [](const LeftBehind& a, const LeftBehind& b) { return a.modified > b.modified; });
        return listed;
    }
    bool Take(const LeftBehind& file) override {
        if (!files.contains(file.path)) return false;
        held.insert(file.path);
        mostHeld = std::max(mostHeld, held.size());
        return true;
    }
    Result<std::string> Read(const LeftBehind& file, std::size_t limit) override {
        if (readFailure) return *readFailure;
        return files.at(file.path).text.substr(0, limit + 1);
    }
    void Discard(const LeftBehind& file) override {
        files.erase(file.path);
        held.erase(file.path);
    }
    Result<std::string> SetAside(const LeftBehind& file) override {
        held.erase(file.path);
        if (asideFailure) return *asideFailure;
        aside[file.path] = files.at(file.path).text;
        files.erase(file.path);
        return file.path + ".aside";
    }
    void Release(const LeftBehind& file) override { held.erase(file.path); }

    struct File {
        std::string text;
        std::int64_t modified = 0;
    };
    std::optional<Failure> writeFailure, readFailure, asideFailure;
    std::optional<std::string> own;     // this editor's file, while there is one
    int writes = 0;                     // tried, failed or not
    std::map<std::string, File> files;  // left behind, by path
    std::map<std::string, std::string> aside;
    std::set<std::string> held;
    std::size_t mostHeld = 0;  // at once
};

}  // namespace kivo::testing_support
