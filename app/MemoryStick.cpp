#include "app/MemoryStick.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>

namespace kivo {

namespace {

bool SameLetters(std::string_view one, std::string_view other) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return one.size() == other.size() &&
           std::equal(one.begin(), one.end(), other.begin(), [&](char a, char b) { return lower(a) == lower(b); });
}

// The name of `wanted` among `names`: itself where it is there, else the first by byte order that
// differs from it only in letter case.
std::optional<std::string> Matching(std::vector<std::string> names, std::string_view wanted) {
    if (std::find(names.begin(), names.end(), wanted) != names.end()) return std::string(wanted);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        if (SameLetters(name, wanted)) return name;
    return std::nullopt;
}

// A drive root such as "E:\" ends in its separator; any other folder gets the one its path uses.
std::string Below(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    if (last == '/' || last == '\\') return folder + name;
    return folder + (folder.find('\\') != std::string::npos ? '\\' : '/') + name;
}

bool HoldsGameFolder(const FolderLister& folders, const std::string& root) {
    const Result<std::vector<std::string>> top = folders(root);
    if (!top) return false;
    for (const std::string& psp : *top) {
        if (!SameLetters(psp, "PSP")) continue;
        const Result<std::vector<std::string>> inside = folders(Below(root, psp));
        if (inside &&
            std::any_of(inside->begin(), inside->end(), [](const auto& name) { return SameLetters(name, "GAME"); }))
            return true;
    }
    return false;
}

enum class Answer { Pending, Holds, Not };

// What the threads of one search share with it; the last one to finish, the search or a late
// thread, frees it.
struct Search {
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<Answer> answers;
    std::size_t pending = 0;

    void Give(std::size_t index, Answer answer) {
        const std::lock_guard lock(mutex);
        answers[index] = answer;
        --pending;
        answered.notify_all();
    }
};

}  // namespace

std::optional<std::string> FindMemoryStick(const Drives& drives, std::chrono::milliseconds wait) {
    if (!drives.mounts || !drives.folders) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    const std::vector<Mount> mounts = drives.mounts();
    auto search = std::make_shared<Search>();
    search->answers.assign(mounts.size(), Answer::Pending);
    search->pending = mounts.size();
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        try {
            std::thread([search, i, folders = drives.folders, root = mounts[i].root] {
                bool holds = false;
                try {
                    holds = HoldsGameFolder(folders, root);
                } catch (...) {  // a drive that cannot be looked at holds no stick
                }
                search->Give(i, holds ? Answer::Holds : Answer::Not);
            }).detach();
        } catch (const std::system_error&) {  // no thread to look with: that drive is skipped
            search->Give(i, Answer::Not);
        }
    }
    std::unique_lock lock(search->mutex);
    search->answered.wait_until(lock, deadline, [&] { return search->pending == 0; });
    std::optional<std::string> first;
    for (std::size_t i = 0; i < mounts.size(); ++i)
        if (search->answers[i] == Answer::Holds && (!first || mounts[i].answer < *first)) first = mounts[i].answer;
    return first;
}

std::vector<std::string> InExistingCase(const FolderLister& folders, const std::string& folder,
                                        const std::vector<std::string>& parts, char separator) {
    std::vector<std::string> named;
    std::string at = folder;
    bool there = static_cast<bool>(folders);
    for (const std::string& part : parts) {
        std::optional<std::string> found;
        if (there) {
            if (const Result<std::vector<std::string>> names = folders(at)) found = Matching(*names, part);
        }
        there = found.has_value();
        named.push_back(found.value_or(part));
        if (at.empty() || (at.back() != '/' && at.back() != '\\')) at += separator;
        at += named.back();
    }
    return named;
}

}  // namespace kivo
