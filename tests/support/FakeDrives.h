#pragma once
// Mounted drives kept in memory, for the memory stick search: each folder with the names of the
// folders in it, and roots that never answer until the test lets them go.

#include <algorithm>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/MemoryStick.h"

namespace kivo::testing_support {

class FakeDrives {
public:
    FakeDrives() = default;
    FakeDrives(const FakeDrives&) = delete;
    FakeDrives& operator=(const FakeDrives&) = delete;
    // Lets every look that still waits go, so no thread of a search outlives the test by much.
    ~FakeDrives() { Release(); }

    // A mount whose answer and root are `root`; `folders` are paths below it ("PSP/GAME", "PSP\\GAME").
    void Add(const std::string& root, const std::vector<std::string>& folders) { Add(root, root, folders); }
    void Add(const std::string& answer, const std::string& root, const std::vector<std::string>& folders) {
        mounts_.push_back({answer, root});
        std::map<std::string, std::vector<std::string>>& tree = state_->tree;
        tree[root];
        for (const std::string& path : folders) {
            std::string at = root;
            for (std::size_t start = 0; start <= path.size();) {
                const std::size_t end = std::min(path.find_first_of("/\\", start), path.size());
                const std::string name = path.substr(start, end - start);
                auto& names = tree[at];
                if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
                at = (at.back() == '/' || at.back() == '\\' ? at : at + Separator(root)) + name;
                tree[at];
                start = end + 1;
            }
        }
    }
    // A mount that is listed but whose folders cannot be listed.
    void AddBroken(const std::string& root) { mounts_.push_back({root, root}); }
    // A mount whose root holds PSP/GAME but answers only once released.
    void AddSilent(const std::string& root) {
        Add(root, {"PSP/GAME"});
        state_->silent.insert(root);
    }
    void Release() {
        const std::lock_guard lock(state_->mutex);
        state_->released = true;
        state_->go.notify_all();
    }

    Drives Get() const {
        return {[mounts = mounts_] { return mounts; },
                [state = state_](const std::string& folder) -> Result<std::vector<std::string>> {
                    if (state->silent.count(folder) != 0) {
                        std::unique_lock lock(state->mutex);
                        state->go.wait(lock, [&] { return state->released; });
                    }
                    const auto found = state->tree.find(folder);
                    if (found == state->tree.end()) return Failure{folder, "No such file or directory"};
                    return found->second;
                }};
    }

private:
    static char Separator(const std::string& root) { return root.find('\\') != std::string::npos ? '\\' : '/'; }

    // Shared with the looks, which may run on after the search that started them.
    struct State {
        std::map<std::string, std::vector<std::string>> tree;
        std::set<std::string> silent;
        std::mutex mutex;
        std::condition_variable go;
        bool released = false;
    };
    std::vector<Mount> mounts_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace kivo::testing_support
