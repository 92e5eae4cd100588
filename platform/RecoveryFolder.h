#pragma once
// The recovery files in the user's state folder: $XDG_STATE_HOME/kivo (~/.local/state/kivo by
// default), %LOCALAPPDATA%\KIVO on Windows, ~/Library/Application Support/KIVO on macOS.
//
// Each editor's file is "level-<id>.recovery" beside its lock file "level-<id>.lock", which the
// editor holds locked while it runs (flock on POSIX, a handle shared with no one on Windows). The
// system lets the lock go when the process ends however it ends, so a recovery file whose lock
// can be taken is one that no running editor owns. A lock file stays only beside a running
// editor's own file: the lock of a file left behind goes once the file is let go, removed or moved
// aside, and a lock without its recovery file goes at the next look.
//
// The folder must be the user's own: opened without following a link, owned by the user and
// writable by no one else (on Windows: owned by the user, and granting write access to no one but
// the user, the system and the administrators); otherwise no file there is written or read. No
// name in it is followed as a link: the recovery file is written to a new file of its own, flushed
// and renamed over its name, so it is whole or absent, mode 0600, and a link planted at its name
// is replaced, never written through. Pinned by recovery_test, recovery_posix_test,
// recovery_windows_test and recovery_program_test.
//
// Not QLockFile: it judges a lock by the process id written in it and by the file's age, and
// takes over one it judges stale; the system's lock here goes exactly when its process ends. Not
// QStandardPaths: Debian 12's Qt 6.4 has no state location.

#include <map>
#include <optional>
#include <string>

#include "app/Failure.h"
#include "app/RecoveryFiles.h"

namespace kivo {

namespace recovery {
struct InFolder;
}

inline constexpr const char* kRecoverySuffix = ".recovery";
inline constexpr const char* kLockSuffix = ".lock";
inline constexpr const char* kSetAsideSuffix = ".damaged";

// The editor's folder in the user's state folder, without a final separator, or why there is none
// (a failure with no path). A relative XDG_STATE_HOME is ignored, as the base directory rules say.
Result<std::string> StateFolder();

class RecoveryFolder final : public RecoveryFiles {
public:
    // The folder is opened and checked when it is first needed; one that is not there is made,
    // mode 0700 with any folder above it that is missing, on the first write.
    explicit RecoveryFolder(Result<std::string> folder);
    ~RecoveryFolder() override;  // lets every lock go; removes nothing
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    Result<> Write(const std::string& text) override;
    void Remove() override;
    std::vector<LeftBehind> LeftBehindFiles() override;
    bool Take(const LeftBehind& file) override;
    Result<std::string> Read(const LeftBehind& file, std::size_t limit) override;
    void Discard(const LeftBehind& file) override;
    Result<std::string> SetAside(const LeftBehind& file) override;
    void Release(const LeftBehind& file) override;

    // This editor's own file, once written.
    std::optional<std::string> OwnPath() const;

#ifdef _WIN32
    using Handle = void*;  // a HANDLE
#else
    using Handle = int;
#endif

private:
    // Opens the folder, made first when `make`, and checks that it is the user's own; once.
    Result<> SetUp(bool make);
    Result<> TakeOwnName();
    std::string PathOf(const std::string& name) const;
    std::string NameOf(const LeftBehind& file) const;
    // A name in the folder for the system's calls; a file left behind by the path it was listed at.
    recovery::InFolder At(const std::string& name) const;
    recovery::InFolder At(const LeftBehind& file, const char* suffix = "") const;
    void Forget(const std::string& name);

    Result<std::string> folder_;
    Handle opened_;                   // the folder, once checked
    std::optional<Failure> refused_;  // why the folder is not the user's own
    std::optional<std::string> own_;  // the recovery file's name
    Handle ownLock_;
    std::map<std::string, Handle> held_;  // by recovery file name
};

}  // namespace kivo
