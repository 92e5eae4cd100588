/*
 * Turns the program's arguments into one CommandLine value that says what to run and with which
 * files. ReadCommandLine fetches the arguments in the platform's way, ParseArguments interprets
 * them without touching the file system, and Whole then makes the level's path absolute.
 * ParseArguments first collects files and options in one pass and checks how they combine only
 * afterwards, so options and files may come in any order before "--". Every error becomes a
 * Refused result with its reason, not an exception.
 */
#include "platform/CommandLine.h"

#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include "platform/SystemText.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace kivo {

// The ranges are written out here and in the refusals below, so a change to kLargestScale or
// kLargestSize has to be made in those texts too.
const char* Usage() {
    return "Usage: kivo [OPTION]... [FILE]\n"
           "Edit a level of Pellmar for the PSP; FILE is the level to open.\n"
           "\n"
           "  -h, --help       show this help and end\n"
           "      --version    show the version and end\n"
           "      --picture LEVEL OUT.png\n"
           "                   write a PNG picture of LEVEL as the editor shows it, without a window\n"
           "      --scale N    with --picture: each pixel N by N (1 to 8; 1 when not given)\n"
           "  -s, --size N     with --picture: the longer side N pixels, smoothly scaled (1 to 4096),\n"
           "                   as a file manager's thumbnail; LEVEL and OUT.png may be file:// addresses\n"
           "      --           every argument after it is a file, also one that begins with \"-\"\n"
           "\n"
           "Exit status:\n"
           "  0  the editor was closed, or an option did its work\n"
           "  1  no window could be opened (no display, or no plugin for the platform named),\n"
           "     or --picture could not read the level or write the picture\n"
           "  2  the command line was not understood\n";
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

// A whole number from 1 to `largest`, written in decimal digits alone.
std::optional<int> Number(const std::string& text, int largest) {
    int number = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // is no digit, so "12x" leaves stop short of end and is refused. A minus sign is read but
    // fails the lower limit, and a number too large for int comes back as an error.
    if (text.empty() || error != std::errc() || stop != end || number < 1 || number > largest) return std::nullopt;
    return number;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

#ifdef _WIN32
// "file:///C:/levels/lvl.x" names "C:/levels/lvl.x".
std::string LocalAddressPath(const std::string& path) {
    // The slash before the drive belongs to the address, not to the path. A path without a drive
    // letter keeps its slash.
    const bool drive =
        path.size() >= 3 && path[0] == '/' && std::isalpha(static_cast<unsigned char>(path[1])) && path[2] == ':';
    return drive ? path.substr(1) : path;
}
#else
std::string LocalAddressPath(const std::string& path) { return path; }
#endif

// The file a local "file://" address names, its escapes ("%20") made bytes again, so that any
// name survives; a name that is not an address is the file's name as it stands. Nothing for an
// address of another computer or with a broken escape.
std::optional<std::string> FileNamed(const std::string& argument) {
    constexpr std::string_view kScheme = "file://";
    if (!argument.starts_with(kScheme)) return argument;
    std::string_view rest = std::string_view(argument).substr(kScheme.size());
    if (rest.starts_with("localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return std::nullopt;
    std::string path;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // The length test covers both digits, so "%4" at the end is a broken escape and nothing is
        // read past the text. The second digit is looked at only after a good first one. For "%20"
        // high is 2 and low is 0, which makes byte 32, a space.
        const int high = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(rest[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the percent sign.
        i += 2;
    }
    return LocalAddressPath(path);
}

}  // namespace

CommandLine ParseArguments(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    bool picture = false, options = true;
    std::optional<int> scale, size;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file, and the test for it must come before front(). A lone
        // "-" is not a file here: it falls through to the unknown options.
        if (!options || argument.empty() || argument.front() != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            options = false;
        } else if (argument == "--help" || argument == "-h") {
            // Returns without looking at the rest, so "--help --bogus" shows the help, while
            // "--bogus --help" is refused at its first argument.
            return Of(Run::Help);
        } else if (argument == "--version") {
            return Of(Run::Version);
        } else if (argument == "--picture") {
            picture = true;
        } else if (argument == "--scale" || argument.starts_with("--scale=")) {
            const bool joined = argument != "--scale";
            if (!joined && i + 1 == arguments.size()) return Refused("the option \"--scale\" needs a number");
            // The 8 is the length of "--scale=". Otherwise the next argument is consumed, whatever
            // it looks like, and ++i keeps the loop from reading it again; the test above makes
            // sure that it exists. Either way the reference holds a string that lives to the end
            // of this block.
            const std::string& number = joined ? argument.substr(8) : arguments[++i];
            scale = Number(number, kLargestScale);
            if (!scale) return Refused("the scale is a whole number from 1 to 8, not \"" + number + "\"");
        } else if (argument == "-s" || argument == "--size" || argument.starts_with("--size=")) {
            const bool joined = argument.starts_with("--size=");
            if (!joined && i + 1 == arguments.size()) return Refused("the option \"" + argument + "\" needs a number");
            const std::string& number = joined ? argument.substr(7) : arguments[++i];
            size = Number(number, kLargestSize);
            if (!size) return Refused("the size is a whole number of pixels from 1 to 4096, not \"" + number + "\"");
        } else {
            return Refused("unknown option \"" + argument + "\"");
        }
    }
    // "--picture" is a plain switch and takes no value itself: the first file is the level and the
    // second the picture, wherever the switch stands among them.
    if (picture) {
        if (files.size() != 2)
            return Refused("\"--picture\" takes a level file and a picture file; " + std::to_string(files.size()) +
                           (files.size() == 1 ? " file was" : " files were") + " given");
        if (scale && size) return Refused("the options \"--scale\" and \"--size\" do not go together");
        const std::optional<std::string> level = FileNamed(files[0]), out = FileNamed(files[1]);
        // Both must be tested before they are dereferenced below; when both are bad, the level is
        // the one reported.
        for (const auto& [named, given] : {std::pair(level, files[0]), std::pair(out, files[1])})
            if (!named) return Refused("the address \"" + given + "\" names no file on this computer");
        CommandLine line = Of(Run::Picture);
        line.file = *level;
        line.picture = *out;
        line.scale = scale.value_or(1);
        // Number never gives 0, so 0 can stand for no size given.
        line.size = size.value_or(0);
        return line;
    }
    if (scale) return Refused("the option \"--scale\" goes with \"--picture\"");
    if (size) return Refused("the option \"--size\" goes with \"--picture\"");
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
    // The wide command line is read in place of main's arguments. The list comes as one block,
    // which LocalFree releases after the texts are copied, and its first entry is the program's
    // name.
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
    // On success the length leaves out the closing null and is below the buffer's size; when the
    // buffer is too small it is the size needed, null included. A path needing 300 characters thus
    // fails the first call and gets a buffer of 301.
    if (length >= full.size()) {
        full.resize(length + 1);
        length = GetFullPathNameW(given.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // The result is tested again, since the second call can fail too or need more room if the
    // current folder has changed in between.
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
    // The path must not be empty, as front() needs a character; ReadCommandLine sees to that.
    if (path.front() == '/') return path;
    std::vector<char> folder(4096);
    // Any failure doubles the buffer, from 4096 up to 1048576 bytes, so a failure that has nothing
    // to do with size also ends after a few rounds.
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (folder.size() >= 1 << 20) return path;  // opened as given, and refused with its reason there
        folder.resize(folder.size() * 2);
    }
    const std::string here = folder.data();
    // The root folder already ends in a slash, so adding another would give "//name".
    return here == "/" ? here + path : here + "/" + path;
}
}  // namespace

#endif

CommandLine ReadCommandLine(int argc, char** argv) {
    CommandLine line = ParseArguments(Arguments(argc, argv));
    // An empty name can still arrive here with "--picture", and it is left empty.
    if (line.file && !line.file->empty()) line.file = Whole(*line.file);
    return line;
}

}  // namespace kivo
