#include "platform/SaveFileSystem.h"

#include <cstring>
#include <utility>

#include "app/PathParts.h"
#include "platform/SystemText.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>  // renameat2
#endif

namespace kivo {

namespace {

constexpr const char* kNotRegular = "Not a regular file";
constexpr const char* kNulInPath = "A path cannot hold a NUL character";
#ifdef _WIN32
constexpr const char* kReadOnly = "The file is marked read-only";
#endif

#ifdef _WIN32

// The temporary file is opened without sharing, so a second editor saving the same file at the
// same moment is refused rather than writing into it. Windows follows a link itself when the
// temporary file is made, but MoveFileEx replaces a link to a file rather than the file it leads to.
class TempFile {
public:
    explicit TempFile(const std::string& path) : path_(path), target_(Wide(path)), temp_(target_ + Wide(kSaveSuffix)) {
        if (path.find('\0') != std::string::npos) throw Failure{path_, kNulInPath};
        const DWORD attributes = GetFileAttributesW(target_.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            throw Failure{path_, kNotRegular};
        // Windows refuses to replace a file marked read-only, where Wine replaces it for the owner
        // of its files and drops the mark: the mark is asked for, and kept to, here.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
            throw Failure{path_, kReadOnly};
        // An earlier leftover of this save is replaced (CREATE_ALWAYS) and so removed by the rename.
        file_ = CreateFileW(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file_ == INVALID_HANDLE_VALUE) throw Failure{path_, SystemMessage(GetLastError())};
    }
    ~TempFile() { Discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Replace(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            DWORD written = 0;
            if (!WriteFile(file_, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &written, nullptr))
                Fail(GetLastError());
            done += written;
        }
        if (!FlushFileBuffers(file_)) Fail(GetLastError());
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        if (!MoveFileExW(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const DWORD error = GetLastError();
            DeleteFileW(temp_.c_str());
            throw Failure{path_, SystemMessage(error)};
        }
    }

private:
    [[noreturn]] void Fail(DWORD error) {
        Discard();
        throw Failure{path_, SystemMessage(error)};
    }
    void Discard() {
        if (file_ == INVALID_HANDLE_VALUE) return;
        CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        DeleteFileW(temp_.c_str());
    }

    std::string path_;
    std::wstring target_, temp_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

#else

// The folder of the path for the system's calls: a path without one is in the current folder.
std::string FolderToOpen(const std::string& path) {
    const std::string folder = FolderOf(path, PathStyle::Posix);
    return folder.empty() ? "." : folder;
}

// Where the file at path really is: links followed one at a time, so that a link whose file does
// not exist yet still leads to where the file is to be made. A loop ends in the system's ELOOP.
std::string FollowLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (lstat(at.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) break;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(at.c_str(), target.data(), target.size());
        if (length <= 0) break;
        target.resize(static_cast<std::size_t>(length));
        if (target.front() == '/') {
            at = std::move(target);
        } else {
            at = FolderToOpen(at).append("/").append(target);
        }
    }
    return at;
}

// Whether a process other than this save holds an fcntl lock of either mode on the open file.
bool FcntlLocked(int file) {
    struct flock probe {};
    probe.l_type = F_WRLCK;  // conflicts with a lock of either mode
    probe.l_whence = SEEK_SET;
#ifdef F_OFD_GETLK
    const int ask = F_OFD_GETLK;  // sees this program's own fcntl locks too
#else
    const int ask = F_GETLK;
#endif
    return fcntl(file, ask, &probe) == 0 && probe.l_type != F_UNLCK;
}

// Whether another program holds the file locked, with flock or with fcntl, in either mode: it is
// reading or writing the file just now, and replacing the file under it would lose what it writes
// or is about to. A file that cannot be opened to be asked, or a file system without locks, is
// taken as not locked. The descriptor, and with it the lock taken to ask, is closed at once.
bool LockedElsewhere(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) return false;
    const bool locked = (flock(file, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) || FcntlLocked(file);
    close(file);
    return locked;
}

// The temporary file is locked while it is written, so a second editor saving the same file at
// the same moment is refused rather than writing into it.
class TempFile {
public:
    explicit TempFile(const std::string& path) : path_(path), target_(FollowLinks(path)), temp_(target_ + kSaveSuffix) {
        if (path.find('\0') != std::string::npos) throw Failure{path_, kNulInPath};
        struct stat earlier {};
        const bool exists = exists_ = stat(target_.c_str(), &earlier) == 0;
        if (!exists && errno != ENOENT) throw Failure{path_, SystemMessage(errno)};  // a loop, a file as folder
        if (exists && !S_ISREG(earlier.st_mode))
            throw Failure{path_, S_ISDIR(earlier.st_mode) ? SystemMessage(EISDIR) : kNotRegular};
        // As before: a file the system would not let this user write is not replaced either.
        if (exists && access(target_.c_str(), W_OK) != 0) throw Failure{path_, SystemMessage(errno)};
        if (exists && LockedElsewhere(target_)) throw Failure{path_, "Another program holds the file locked"};

        // An earlier leftover of this save is opened again, emptied and so removed by the rename;
        // anything else under its name is not this program's and is left alone.
        struct stat leftover {};
        const bool leftoverThere = lstat(temp_.c_str(), &leftover) == 0;
        if (leftoverThere && !S_ISREG(leftover.st_mode))
            throw Failure{path_, "\"" + temp_ + "\" is in the way and is not a regular file"};
        const int file = open(temp_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
        if (file < 0) {
            const int error = errno;
            if (error == ENOENT && target_ != path_)
                throw Failure{path_, SystemMessage(error) + ": the link leads into the folder \"" +
                                         FolderToOpen(target_) + "\", which is missing"};
            throw Failure{path_, SystemMessage(error)};
        }
        // Locked, by no one else in either way, and still the file of that name: a save of another
        // editor may have just renamed it. A file system that has no locks is written all the same; a lock that fails
        // is reported.
        const int lockError = flock(file, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        if (lockError != 0 && lockError != EWOULDBLOCK && lockError != EOPNOTSUPP && lockError != ENOTSUP) {
            if (!leftoverThere) unlink(temp_.c_str());
            close(file);
            throw Failure{path_, SystemMessage(lockError)};
        }
        struct stat opened {};
        struct stat named {};
        const bool busy = lockError == EWOULDBLOCK || FcntlLocked(file) || fstat(file, &opened) != 0 ||
                          lstat(temp_.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
                          named.st_ino != opened.st_ino;
        if (busy) {
            close(file);
            throw Failure{path_, "Another save of this file is under way"};
        }
        // A leftover has one name; a file under that name with others too is not this program's,
        // and emptying it would empty them.
        if (opened.st_nlink > 1) {
            close(file);
            throw Failure{path_, "\"" + temp_ + "\" is in the way and is not a file of this program"};
        }
        file_ = file;
        if (ftruncate(file_, 0) != 0) Fail(errno);
        if (exists) fchmod(file_, earlier.st_mode & 07777);  // the earlier file's permissions stay
    }
    ~TempFile() { Discard(); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Replace(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            // A short write is retried, so that the second attempt reports the system's reason.
            const ssize_t written = ::write(file_, bytes.data() + done, bytes.size() - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) Fail(written < 0 ? errno : EIO);
            done += static_cast<std::size_t>(written);
        }
        if (fsync(file_) != 0) Fail(errno);
        const bool swapped = exists_ && Exchange();
        if (!swapped && rename(temp_.c_str(), target_.c_str()) != 0) Fail(errno);
        // The new name is on the disk only once the folder is: until then a power cut may bring
        // the earlier file back. A failure here or of the close is undone while the earlier file
        // is still at hand, under the temporary name; a system that cannot swap two names has
        // replaced it for good by then.
        int error = SyncFolder(FolderToOpen(target_));
        if (close(file_) != 0 && error == 0) error = errno;
        file_ = -1;
        if (error != 0) {
            if (swapped) {
                Exchange();
                unlink(temp_.c_str());
            } else if (!exists_) {
                unlink(target_.c_str());
            }
            throw Failure{path_, SystemMessage(error)};
        }
        if (swapped) unlink(temp_.c_str());  // the earlier file
    }

private:
    [[noreturn]] void Fail(int error) {
        Discard();
        throw Failure{path_, SystemMessage(error)};
    }
    // Swaps the temporary file and the target in one step, where the system can; false where not.
    bool Exchange() const {
#ifdef RENAME_EXCHANGE
        return renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0;
#else
        return false;
#endif
    }
    // Zero, or the reason the folder could not be flushed. A folder that cannot be opened to be
    // flushed, or a file system whose folders cannot be flushed, leaves the rename as it is.
    static int SyncFolder(const std::string& folder) {
        const int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) return errno == EACCES ? 0 : errno;
        const int error = fsync(handle) == 0 || errno == EINVAL ? 0 : errno;
        close(handle);
        return error;
    }
    // Removed while still locked, so it cannot be another save's file by then.
    void Discard() {
        if (file_ < 0) return;
        unlink(temp_.c_str());
        close(file_);
        file_ = -1;
    }

    std::string path_, target_, temp_;
    bool exists_ = false;  // the target, before this save
    int file_ = -1;
};

#endif

// The text is gathered in memory and written in one go on Commit, so that the file on the disk is
// either the earlier one or the whole new level. Within this file a failure is thrown, so that the
// temporary file is let go on the way out; Commit and CreateTextFile return it.
class LevelFile final : public TextFile {
public:
    explicit LevelFile(const std::string& path) : file_(path) {}

    void write(std::string_view text) override { text_.write(text); }
    void Writeline(std::string_view text) override { text_.Writeline(text); }
    void WriteBlankLines(int count) override { text_.WriteBlankLines(count); }
    Result<> Commit() override {
        try {
            file_.Replace(text_.Text());
            return {};
        } catch (const Failure& failure) {
            return failure;
        }
    }

private:
    TempFile file_;
    MemoryText text_;
};

}  // namespace

Result<std::unique_ptr<TextFile>> SaveFileSystem::CreateTextFile(const std::string& path) {
    try {
        return std::unique_ptr<TextFile>(std::make_unique<LevelFile>(path));
    } catch (const Failure& failure) {
        return failure;
    }
}

void ReportFileSizeLimitAsError() {
#ifndef _WIN32
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace kivo
