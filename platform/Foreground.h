#pragma once
// Whether the user is working in another program, for a program that is about to activate a
// window of its own.

namespace kivo {

// On Windows: true when the foreground window belongs to another process (a program may make
// its own window the foreground one only while it has the foreground itself). Elsewhere false:
// the X window manager weighs an activation request against the user's last input itself.
bool AnotherProgramInFront();

}  // namespace kivo
