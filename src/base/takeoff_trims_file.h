// The take-off trims' section in the settings file: its name, its one read (for the module and the
// trim inspector, so that the inspector finds what the module finds) and a save. What the section's
// text means is takeoff_trim_section's; here only the profile functions' side.
#pragma once
#include <stddef.h>

#include "takeoff_trim_section.h"

// The section's name for a module: "<module> take-off trims" ("varimond take-off trims"), the one
// name reads and writes use. False, with the destination empty, when it does not fit; a read
// refuses a module whose name does not fit kTakeoffTrimSectionNameSize.
bool MakeTakeoffTrimSectionName(char* destination, size_t capacity, const char* moduleName);
constexpr size_t kTakeoffTrimSectionNameSize = 128;

// Reads the module's take-off trims' section of the settings file (a full path) into the buffer
// (kTakeoffTrimSectionSize characters hold the longest section varimond writes) and gives the
// parsed view; *section is always set (an empty view on failure). A missing file or section is an
// empty section. False, with *section empty, when the arguments cannot make a read (no settings
// file, no buffer, a capacity the call cannot take, a module name too long); the caller logs it
// with the file's name. A cut section (section->cut) is true: its whole entries are used.
bool ReadTakeoffTrimSection(const char* settingsPath, const char* moduleName, char* buffer,
                            size_t capacity, TakeoffTrimSection* section);

// Saves the take-off trim of the aircraft with this flight model (empty or null: none) and title:
// reads the section into the buffer, plans the save (PlanTakeoffTrimSave, with the title and the
// flight model as the file keeps them: control characters as '?') and writes the keys it names in
// its order, each so that a key read gives it back, the trim as "%.4f". *save is the plan: InPlace
// and NewEntry write, Full and SectionCut write nothing. False when the section could not be read
// or a key could not be written (the keys before it stay written, as the plan's order allows).
bool SaveTakeoffTrim(const char* settingsPath, const char* moduleName, char* buffer,
                     size_t capacity, const char* flightModel, const char* title, double degrees,
                     TakeoffTrimSave* save);
