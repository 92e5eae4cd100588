#pragma once
// Screen readers see the program's windows as windows. Qt reads a window that is a plain QWidget
// (the editor, the help pages, the About box) as a client area, which a reader calls a filler
// and does not announce: such a window is read as a frame, or a dialog where its type is one,
// named by its title.

namespace kivo {

// Lets Qt's accessibility find the windows' interfaces; once is enough, before a window is made.
void InstallAccessibleWindows();

}  // namespace kivo
