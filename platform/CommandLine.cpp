#include "CommandLine.h"

#include "SystemText.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <vector>
#else
#include <unistd.h>

#include <vector>
#endif

namespace kivo {

#ifdef _WIN32

namespace {
// The wide argument that main's ANSI argument was made from: the toolkit may have taken options
// out of argv that the wide command line still holds.
const wchar_t* WideOf(wchar_t** arguments, int count, const char* ansi) {
    for (int i = 1; i < count; ++i)
        if (NarrowAnsi(arguments[i]) == ansi) return arguments[i];
    return count > 1 ? arguments[count - 1] : nullptr;
}
}  // namespace

std::optional<std::string> FileArgument(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0') return std::nullopt;
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return std::nullopt;
    std::optional<std::string> file;
    if (const wchar_t* given = WideOf(arguments, count, argv[1]); given != nullptr && given[0] != L'\0') {
        std::vector<wchar_t> full(MAX_PATH);
        DWORD length = GetFullPathNameW(given, static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length >= full.size()) {
            full.resize(length + 1);
            length = GetFullPathNameW(given, static_cast<DWORD>(full.size()), full.data(), nullptr);
        }
        // A path that cannot be made whole is opened as given, and refused with its reason there.
        file = length > 0 && length < full.size() ? NarrowExactly(std::wstring_view(full.data(), length))
                                                  : NarrowExactly(given);
    }
    LocalFree(arguments);
    return file;
}

#else

std::optional<std::string> FileArgument(int argc, char** argv) {
    if (argc < 2 || argv[1] == nullptr || argv[1][0] == '\0') return std::nullopt;
    std::string file = argv[1];
    if (file.front() == '/') return file;
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (folder.size() >= 1 << 20) return file;  // opened as given, and refused with its reason there
        folder.resize(folder.size() * 2);
    }
    const std::string here = folder.data();
    return here == "/" ? here + file : here + "/" + file;
}

#endif

}  // namespace kivo
