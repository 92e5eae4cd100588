#pragma once
// The file named on the program's command line ("kivo FILE", "Open with", a file dropped on it).

#include <optional>
#include <string>

namespace kivo {

// The first argument as an absolute path, in the form every path of the program takes: on
// Windows UTF-8 from the wide command line, so any name survives the ANSI code page; elsewhere
// the argument's own bytes, whatever their encoding, with a relative one taken from the current
// folder. Nothing when there is no argument. argv is main's, after the toolkit took its options.
// Pinned by Program.OpensTheLevelNamedOnTheCommandLine and command_line_windows_test.
//
// Not QCommandLineParser: its arguments are QStrings decoded from the locale's encoding, in which
// a file name that is not valid there loses the bytes it is opened by.
std::optional<std::string> FileArgument(int argc, char** argv);

}  // namespace kivo
