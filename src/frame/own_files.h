// The module's own files: named after the module's own file, in "modules" under the simulator's
// folder (the current directory): its settings file and its log.
#pragma once
#include <windows.h>

// The module's name (its file's name without folder and extension) and the paths of its two files.
void NameModuleFiles(HINSTANCE instance);
// Opens the log when the settings ask for it: created anew, bytes written unchanged, readable by
// others while the module writes it, writable by none.
void OpenLog();
void CloseLog();
