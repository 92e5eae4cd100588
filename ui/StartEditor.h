#pragma once
// The editor's start, shared by the program's main() and the start-up benchmark, so that what is
// measured is what the program runs.

#include <functional>

#include "platform/CommandLine.h"

class QWidget;

namespace kivo {

// Everything the program does for a window, from its command line to the end of its event loop:
// the platform and display checks, the font engine, the application object with the window icon
// and the program's name and version, the editor with its recovery folder and memory sticks,
// shown, the levels left behind offered and the file of the command line opened. `beforeShow`,
// when given, sees the editor just before it is shown. The program's exit status; 1, with a
// line on standard error, when no window can be opened.
int RunEditor(char** argv, const CommandLine& line, const std::function<void(QWidget&)>& beforeShow = {});

}  // namespace kivo
