#include "platform/RecoveryFolder.h"

#include <algorithm>
#include <cstring>

#include "platform/RecoveryFolderCalls.h"
#include "platform/SaveFileSystem.h"

// StateFolder and the system's calls are in RecoveryFolderPosix.cpp and RecoveryFolderWindows.cpp.

namespace kivo {

using namespace recovery;

namespace {

constexpr const char* kBaseName = "level-";

std::string Stem(const std::string& name, const char* suffix) {
    return name.substr(0, name.size() - std::strlen(suffix));
}
std::string LockNameOf(const std::string& recoveryName) { return Stem(recoveryName, kRecoverySuffix) + kLockSuffix; }

// The folder and those above it that are missing; a folder of the editor's own, unlike a save's.
Result<> MakeFolders(const std::string& folder) {
    for (std::size_t at = folder.find_first_of("/\\", 1); at != std::string::npos;
         at = folder.find_first_of("/\\", at + 1)) {
        const std::string above = folder.substr(0, at);
        if (above.empty() || above.back() == ':' || FolderExists(above)) continue;  // a drive, as in "C:\"
        if (Result<> made = MakeFolder(above); !made) return made;
    }
    return MakeFolder(folder);
}

}  // namespace

RecoveryFolder::RecoveryFolder(Result<std::string> folder)
    : folder_(std::move(folder)), opened_(kNone), ownLock_(kNone) {}

RecoveryFolder::~RecoveryFolder() {
    for (const auto& [name, lock] : held_) LetGo(lock);
    // After a normal end the lock file goes with the recovery file; after a failed removal both stay.
    if (ownLock_ != kNone) LetGoOwnLock(ownLock_, At(LockNameOf(*own_)), At(*own_));
    if (opened_ != kNone) LetGo(opened_);
}

std::string RecoveryFolder::PathOf(const std::string& name) const { return *folder_ + kSeparator + name; }

std::string RecoveryFolder::NameOf(const LeftBehind& file) const {
    return file.path.substr(std::min(file.path.size(), folder_->size() + 1));
}

InFolder RecoveryFolder::At(const std::string& name) const { return {opened_, PathOf(name), name}; }

InFolder RecoveryFolder::At(const LeftBehind& file, const char* suffix) const {
    return {opened_, file.path + suffix, NameOf(file) + suffix};
}

std::optional<std::string> RecoveryFolder::OwnPath() const {
    if (!own_) return std::nullopt;
    return PathOf(*own_);
}

Result<> RecoveryFolder::SetUp(bool make) {
    if (!folder_) return folder_.Error();
    if (opened_ != kNone) return {};
    if (make) {
        if (Result<> made = MakeFolders(*folder_); !made) return made;
    }
    Result<Handle> opened = OpenOwnFolder(*folder_);
    if (!opened) return opened.Error();
    opened_ = *opened;
    return {};
}

// A name of this editor's own: its lock file is made new, so two editors never share one, and no
// file but a link is at its recovery name: a regular file there is another editor's, left behind.
Result<> RecoveryFolder::TakeOwnName() {
    const std::string stem = kBaseName + std::to_string(ProcessId());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string base = attempt == 0 ? stem : stem + "-" + std::to_string(attempt);
        const std::string recovery = base + kRecoverySuffix, lock = base + kLockSuffix;
        if (ExistsAt(At(recovery)) && !IsLinkAt(At(recovery))) continue;
        const LockTaken taken = TakeLock(At(lock), true);
        if (taken.lock == kNone) {
            if (taken.byAnother) continue;
            return Failure{PathOf(lock), taken.why};
        }
        ownLock_ = taken.lock;
        own_ = recovery;
        return {};
    }
    return Failure{PathOf(stem + kLockSuffix), "no lock file of this editor's own can be made"};
}

Result<> RecoveryFolder::Write(const std::string& text) {
    if (Result<> ready = SetUp(true); !ready) return ready;
    if (!own_) {
        if (Result<> named = TakeOwnName(); !named) return named;
    }
    return ReplaceWhole(At(*own_), text);
}

void RecoveryFolder::Remove() {
    if (!own_) return;
    RemoveAt(At(*own_));
    RemoveAt(At(*own_ + kSaveSuffix));  // of a write cut short
}

// Nothing is looked for before the folder is known to be the user's own; a folder not made yet
// holds nothing.
std::vector<LeftBehind> RecoveryFolder::LeftBehindFiles() {
    std::vector<LeftBehind> found;
    if (!SetUp(false)) return found;
    // A lock file without its recovery file, as an editor killed after a save leaves it, guards
    // nothing: it goes, unless a running editor holds it.
    for (const Entry& lock : Listed(opened_, *folder_, kLockSuffix))
        if (!IsRegularAt(At(Stem(lock.name, kLockSuffix) + kRecoverySuffix))) RemoveIfUnheld(At(lock.name));
    for (const Entry& file : Listed(opened_, *folder_, kRecoverySuffix))
        if (file.name != own_ && !held_.contains(file.name)) found.push_back({PathOf(file.name), file.modified});
    std::stable_sort(found.begin(), found.end(),
                     [](const LeftBehind& a, const LeftBehind& b) { return a.modified > b.modified; });
    return found;
}

bool RecoveryFolder::Take(const LeftBehind& file) {
    const std::string name = NameOf(file);
    if (opened_ == kNone || name == own_ || held_.contains(name)) return false;
    const Handle lock = TakeLock(At(LockNameOf(name)), false).lock;
    const bool there = IsRegularAt(At(file));
    if (lock == kNone) return false;  // its editor still runs
    held_[name] = lock;
    if (there) return true;
    Forget(name);  // gone since it was listed: the lock file just made guards nothing
    return false;
}

Result<std::string> RecoveryFolder::Read(const LeftBehind& file, std::size_t limit) {
    return ReadStart(At(file), limit);
}

// The lock goes with its file, so that no editor takes the recovery file while it is on its way out.
void RecoveryFolder::Forget(const std::string& name) {
    const auto held = held_.find(name);
    if (held == held_.end()) return;
    RemoveLock(held->second, At(LockNameOf(name)));
    held_.erase(held);
}

void RecoveryFolder::Discard(const LeftBehind& file) {
    const std::string name = NameOf(file);
    if (!held_.contains(name)) return;
    RemoveAt(At(file));
    RemoveAt(At(file, kSaveSuffix));
    Forget(name);
}

Result<std::string> RecoveryFolder::SetAside(const LeftBehind& file) {
    const std::string name = NameOf(file), aside = name + kSetAsideSuffix;
    if (Result<> renamed = Rename(At(file), At(aside)); !renamed) {
        Release(file);
        return renamed.Error();
    }
    Forget(name);
    return PathOf(aside);
}

// The lock file goes too: a lock beside a file left behind guards nothing once let go, and the
// next editor to take the file makes one anew.
void RecoveryFolder::Release(const LeftBehind& file) { Forget(NameOf(file)); }

}  // namespace kivo
