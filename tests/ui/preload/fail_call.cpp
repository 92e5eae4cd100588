// Preloaded into the real program by its tests (LD_PRELOAD): makes one system call of the level
// file's save fail with an errno, as a failing disk or file system would. KIVO_FAIL_CALL names the
// call and KIVO_FAIL_ERRNO the error; KIVO_CALL_LOG, when set, is a file that gets the name of each
// such call the save makes, one a line, whether it fails or not (the link's reads are not logged). Only the save's own
// files are touched: descriptors of a file named "Created Levels..." (for close, those open for writing, not
// the editor's reads of the file) and the folders flushed, and the link /proc/self/exe for the program's folder.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <typename Function>
Function* Next(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

bool IsSaveFile(int file) {
    static auto* realReadlink = Next<ssize_t(const char*, char*, size_t)>("readlink");
    char path[4096];
    const ssize_t length = realReadlink(("/proc/self/fd/" + std::to_string(file)).c_str(), path, sizeof path - 1);
    if (length <= 0) return false;
    path[length] = '\0';
    const char* name = std::strrchr(path, '/');
    return name != nullptr && std::strncmp(name + 1, "Created Levels", 14) == 0;
}

bool IsOpenForWriting(int file) {
    const int flags = fcntl(file, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool IsFolder(int file) {
    struct stat info {};
    return fstat(file, &info) == 0 && S_ISDIR(info.st_mode);
}

// Logs the call of the save and tells whether it is to fail; errno is then set.
bool Fails(const char* call, bool ofTheSave = true) {
    if (const char* log = std::getenv("KIVO_CALL_LOG"); log != nullptr && ofTheSave) {
        const int saved = errno;
        if (FILE* out = std::fopen(log, "a")) {
            std::fprintf(out, "%s\n", call);
            std::fclose(out);
        }
        errno = saved;
    }
    const char* failing = std::getenv("KIVO_FAIL_CALL");
    if (failing == nullptr || std::strcmp(failing, call) != 0) return false;
    errno = std::atoi(std::getenv("KIVO_FAIL_ERRNO"));
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int file, const void* data, size_t size) {
    static auto* real = Next<ssize_t(int, const void*, size_t)>("write");
    if (IsSaveFile(file) && Fails("write")) return -1;
    return real(file, data, size);
}

int fsync(int file) {
    static auto* real = Next<int(int)>("fsync");
    if (IsFolder(file) ? Fails("fsync-folder") : IsSaveFile(file) && Fails("fsync")) return -1;
    return real(file);
}

int flock(int file, int operation) {
    static auto* real = Next<int(int, int)>("flock");
    if (IsSaveFile(file) && Fails("flock")) return -1;
    return real(file, operation);
}

int close(int file) {
    static auto* real = Next<int(int)>("close");
    if (file >= 0 && IsSaveFile(file) && IsOpenForWriting(file) && Fails("close")) {
        const int error = errno;
        real(file);  // a failed close still frees the descriptor
        errno = error;
        return -1;
    }
    return real(file);
}

int rename(const char* from, const char* to) {
    static auto* real = Next<int(const char*, const char*)>("rename");
    if (std::strstr(from, "Created Levels") != nullptr && Fails("rename")) return -1;
    return real(from, to);
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags) {
    static auto* real = Next<int(int, const char*, int, const char*, unsigned int)>("renameat2");
    if (std::strstr(from, "Created Levels") != nullptr && Fails("rename")) return -1;
    return real(fromFolder, from, toFolder, to, flags);
}

ssize_t readlink(const char* path, char* into, size_t size) {
    static auto* real = Next<ssize_t(const char*, char*, size_t)>("readlink");
    if (std::strcmp(path, "/proc/self/exe") == 0 && Fails("readlink", false)) return -1;
    return real(path, into, size);
}
}
