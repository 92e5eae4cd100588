#pragma once
// The recovery files in the user's state folder: $XDG_STATE_HOME/kivo (~/.local/state/kivo by
// default), %LOCALAPPDATA%\KIVO on Windows, ~/Library/Application Support/KIVO on macOS.
//
// Each editor's file is "level-<id>.recovery" beside its lock file "level-<id>.lock", which the
// editor holds locked while it runs (flock on POSIX, a handle shared with no one on Windows). The
// system lets the lock go when the process ends however it ends, so a recovery file whose lock
// can be taken is one that no running editor owns. The recovery file itself is written as a level
// file is (temporary file, flush, rename), so it is whole or absent. Pinned by recovery_test,
// recovery_windows_test and recovery_program_test.
//
// Not QLockFile: it judges a lock by the process id written in it and by the file's age, and
// takes over one it judges stale; the system's lock here goes exactly when its process ends. Not
// QStandardPaths: Debian 12's Qt 6.4 has no state location.

#include <map>
#include <optional>
#include <string>

#include "RecoveryFiles.h"
#include "Toolkit.h"

namespace kivo {

inline constexpr const char* kRecoverySuffix = ".recovery";
inline constexpr const char* kLockSuffix = ".lock";
inline constexpr const char* kSetAsideSuffix = ".damaged";

// The editor's folder in the user's state folder, without a final separator, or why there is none.
Result<std::string> StateFolder();

class RecoveryFolder final : public RecoveryFiles {
public:
    // A folder that is not there is made on the first write.
    explicit RecoveryFolder(Result<std::string> folder);
    ~RecoveryFolder() override;  // lets every lock go; removes nothing
    RecoveryFolder(const RecoveryFolder&) = delete;
    RecoveryFolder& operator=(const RecoveryFolder&) = delete;

    void Write(const std::string& text) override;
    void Remove() override;
    std::vector<LeftBehind> TakeLeftBehind() override;
    void Discard(const LeftBehind& file) override;
    std::string SetAside(const LeftBehind& file) override;
    void Release(const LeftBehind& file) override;

    // This editor's own file, once written.
    const std::optional<std::string>& OwnPath() const { return own_; }

#ifdef _WIN32
    using Lock = void*;  // a HANDLE
#else
    using Lock = int;
#endif

private:
    void TakeOwnName();
    void Forget(const std::string& recoveryPath);

    Result<std::string> folder_;
    std::optional<std::string> own_;  // the recovery file's path
    Lock ownLock_;
    std::map<std::string, Lock> held_;  // by recovery file path
};

}  // namespace kivo
