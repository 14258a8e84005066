// Who the module is and where its own files lie: its name (the module file's name without folder
// and extension), its settings file and its log. Set once at start; the settings and log
// operations read it.
#pragma once
#include <stdio.h>

constexpr int kPathSize = 260;

struct ModuleFiles {
    char moduleName[kPathSize];
    char settingsPath[kPathSize];    // empty when it could not be built: no settings file
    char logPath[kPathSize];         // empty when it could not be built: no log
    FILE* logStream;                 // null while logging is off
};

const ModuleFiles& CurrentModuleFiles();

// The module's name and the full paths of its two files (empty for a file it must not use).
void SetModuleFiles(const char* moduleName, const char* settingsPath, const char* logPath);
// The open log, or null; LogMessage writes to it.
void SetLogStream(FILE* stream);
