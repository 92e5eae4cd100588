#include "platform/CommandLine.h"

#include <charconv>

#ifdef _WIN32
#include "platform/SystemText.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace kivo {

const char* Usage() {
    return "Usage: kivo [OPTION]... [FILE]\n"
           "Edit a level of Pellmar for the PSP; FILE is the level to open.\n"
           "\n"
           "  -h, --help       show this help and end\n"
           "      --version    show the version and end\n"
           "      --picture LEVEL OUT.png\n"
           "                   write a PNG picture of LEVEL as the editor shows it, without a window\n"
           "      --scale N    with --picture: each pixel N by N (1 to 8; 1 when not given)\n"
           "      --           every argument after it is a file, also one that begins with \"-\"\n"
           "\n"
           "Exit status: 0 when done, 1 when the picture could not be made, 2 for a wrong command line.\n";
}

namespace {

CommandLine Of(Run run) {
    CommandLine line;
    line.run = run;
    return line;
}

CommandLine Refused(std::string why) {
    CommandLine line = Of(Run::Refused);
    line.refusal = std::move(why);
    return line;
}

std::optional<int> Scale(const std::string& text) {
    int scale = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, scale);
    if (text.empty() || error != std::errc() || stop != end || scale < 1 || scale > kLargestScale) return std::nullopt;
    return scale;
}

}  // namespace

CommandLine ParseArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    bool picture = false, options = true;
    std::optional<int> scale;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!options || argument.empty() || argument.front() != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            return Of(Run::Help);
        } else if (argument == "--version") {
            return Of(Run::Version);
        } else if (argument == "--picture") {
            picture = true;
        } else if (argument == "--scale" || argument.starts_with("--scale=")) {
            const bool joined = argument != "--scale";
            if (!joined && i + 1 == arguments.size()) return Refused("the option \"--scale\" needs a number");
            const std::string& number = joined ? argument.substr(8) : arguments[++i];
            scale = Scale(number);
            if (!scale) return Refused("the scale is a whole number from 1 to 8, not \"" + number + "\"");
        } else {
            return Refused("unknown option \"" + argument + "\"");
        }
    }
    if (picture) {
        if (files.size() != 2)
            return Refused("\"--picture\" takes a level file and a picture file; " + std::to_string(files.size()) +
                           (files.size() == 1 ? " file was" : " files were") + " given");
        CommandLine line = Of(Run::Picture);
        line.file = files[0];
        line.picture = files[1];
        line.scale = scale.value_or(1);
        return line;
    }
    if (scale) return Refused("the option \"--scale\" goes with \"--picture\"");
    if (files.size() > 1)
        return Refused("one file at most is opened; " + std::to_string(files.size()) + " files were given");
    CommandLine line = Of(Run::Editor);
    if (!files.empty() && !files.front().empty()) line.file = files.front();
    return line;
}

#ifdef _WIN32

namespace {
std::vector<std::string> Arguments(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    std::vector<std::string> utf8;
    // An argument that is not whole UTF-16 keeps its characters, each broken one as U+FFFD.
    for (int i = 1; i < count; ++i) utf8.push_back(Narrow(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

// A path that cannot be made whole is opened as given, and refused with its reason there.
std::string Whole(const std::string& path) {
    const std::wstring given = Wide(path);
    std::vector<wchar_t> full(MAX_PATH);
    DWORD length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length + 1);
        length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    return length > 0 && length < full.size() ? Narrow(std::wstring_view(full.data(), length)) : path;
}
}  // namespace

#else

namespace {
std::vector<std::string> Arguments(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

std::string Whole(const std::string& path) {
    if (path.front() == '/') return path;
    std::vector<char> folder(4096);
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (folder.size() >= 1 << 20) return path;  // opened as given, and refused with its reason there
        folder.resize(folder.size() * 2);
    }
    const std::string here = folder.data();
    return here == "/" ? here + path : here + "/" + path;
}
}  // namespace

#endif

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line = ParseArguments(Arguments(argc, argv));
    if (line.file && !line.file->empty()) line.file = Whole(*line.file);
    return line;
}

}  // namespace kivo
