// Helpers for every program that runs the module under Wine, the tests and the benchmark alike
// (no GoogleTest here): where the program's files lie, and what the platform says of a file or a
// window.
#pragma once
#include <windows.h>

#include <stdint.h>

#include <string>

// The folder this program lives in, with a trailing backslash.
std::string ProgramFolder();
// A file's size in bytes; 0 when it cannot be read.
uint64_t FileSize(const std::string& path);
// The window procedure a window has now.
WNDPROC WindowProcOf(HWND window);
