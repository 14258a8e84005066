// The take-off trims' section read from a settings file: one GetPrivateProfileSectionA into the
// caller's buffer, seen through TakeoffTrimSection. The module and the trim inspector both read
// it so, so that the inspector finds what the module finds.
#pragma once
#include <stddef.h>

#include "takeoff_trim_section.h"

// The section's name for a module: "<module> take-off trims" ("varimond take-off trims"). False,
// with the destination empty, when it does not fit.
bool MakeTakeoffTrimSectionName(char* destination, size_t capacity, const char* moduleName);

// Reads the module's take-off trims' section of the settings file (a full path) into the buffer
// (kTakeoffTrimSectionSize characters hold the longest section varimond writes) and gives the
// parsed view; *section is always set (an empty view on failure). A missing file or section is an
// empty section. False, with *section empty, when the arguments cannot make a read (no buffer,
// a capacity the call cannot take, a module name too long); the caller logs it with the file's
// name. A cut section (section->cut) is true: its whole entries are used.
bool ReadTakeoffTrimSection(const char* settingsPath, const char* moduleName, char* buffer,
                            size_t capacity, TakeoffTrimSection* section);
