#pragma once
// The windows named by the program's desktop id (the menu entry's file name without ".desktop"),
// by which GNOME and Plasma match a window to its menu entry: its icon in the task bar, and the
// window grouped with its launcher. Wayland takes the id as every window's app id; X11 takes it
// as both parts of WM_CLASS, which the menu entry names as its StartupWMClass.

#include <QString>

namespace kivo {

// The toolkit's arguments: the program's name, then X11's "-name" with the desktop id, which is
// every window's WM_CLASS instance. Kept for the run, as the application keeps its arguments.
char** DesktopIdArguments(char* program, int& count);

// Made around the program's first window. Qt's X11 platform takes WM_CLASS's class from the
// application's name when the first window is made and keeps it for every later window; so the
// name is the desktop id while this lives, and the program's title again after, which is what
// anything else that reads it (a screen reader's name of the application) sees.
class FirstWindowByDesktopId final {
public:
    FirstWindowByDesktopId();
    ~FirstWindowByDesktopId();
    FirstWindowByDesktopId(const FirstWindowByDesktopId&) = delete;
    FirstWindowByDesktopId& operator=(const FirstWindowByDesktopId&) = delete;

private:
    QString name_;
};

}  // namespace kivo
