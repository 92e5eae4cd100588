#pragma once
// The program's command line: "kivo FILE" ("Open with", a file dropped on the program), the
// options that answer without a window, and the picture of a level made without one. Pinned by
// Table/Arguments, CommandLineProgram.TheOptionsTable, Program.OpensTheLevelNamedOnTheCommandLine
// and command_line_windows_test.
//
// Read by hand, not by QCommandLineParser: its arguments are QStrings decoded from the locale's
// encoding, in which a file name that is not valid there loses the bytes it is opened by.

#include <optional>
#include <string>
#include <vector>

namespace kivo {

enum class Run {
    Editor,   // the window, with the file, if any
    Help,     // the usage on standard output
    Version,  // the program's name and version on standard output
    Picture,  // a picture of the level in `file` written to `picture`, without a window
    Refused,  // `refusal` and the usage on standard error
};

struct CommandLine {
    Run run = Run::Editor;
    std::optional<std::string> file;  // the level to open or to picture
    std::string picture;              // the PNG file to write, as given
    int scale = 1;                    // of the picture: each pixel scale by scale
    int size = 0;                     // of the picture: its longer side in pixels, when not 0
    std::string refusal;              // the one line that says what is wrong
};

inline constexpr int kLargestScale = 8;
inline constexpr int kLargestSize = 4096;

// The usage, its first line "Usage: kivo [OPTION]... [FILE]", each line ended by "\n".
const char* Usage();

// The arguments after the program's name, left to right: "--help" (or "-h") and "--version" answer
// at once; an argument that begins with "-" and is none of the options is refused, as is more than
// one file; after "--" every argument is a file. An empty file name names no file. The picture's
// two files may also be given as local "file://" addresses, as file managers give them to a
// thumbnailer: "file:///home/a/my%20level" names the file "/home/a/my level".
CommandLine ParseArguments(const std::vector<std::string>& arguments);

// main's arguments, in the form every path of the program takes: on Windows UTF-8 from the wide
// command line, so any name survives the ANSI code page; elsewhere the arguments' own bytes,
// whatever their encoding. The level's path is made whole, a relative one taken from the current
// folder; the picture's is left as given.
CommandLine ReadCommandLine(int argc, char** argv);

}  // namespace kivo
