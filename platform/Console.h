#pragma once
// Where the command line's answers go: a program of the Windows window kind has no console of its own.

namespace kivo {

// Makes standard output and standard error reach the console of the program that started this one
// where they lead nowhere yet (on Windows; a file or pipe they were given stays theirs). Where there
// is no such console nothing is shown. Elsewhere they are the program's already, and nothing is done.
void UseParentConsole();

}  // namespace kivo
