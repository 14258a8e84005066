#include "takeoff_trims_file.h"

#include <windows.h>

#include "settings.h"
#include "text.h"

bool MakeTakeoffTrimSectionName(char* destination, size_t capacity, const char* moduleName)
{
    if (capacity == 0)
        return false;
    if (FormatText(destination, capacity, "%s take-off trims", moduleName))
        return true;
    destination[0] = '\0';
    return false;
}

bool ReadTakeoffTrimSection(const char* settingsPath, const char* moduleName, char* buffer,
                            size_t capacity, TakeoffTrimSection* section)
{
    *section = ViewTakeoffTrimSection(nullptr, 0, 0);
    // Without a settings path the profile functions would read a file in the Windows folder. The
    // profile call takes a DWORD size; below two characters it has no room for its answer.
    if (!settingsPath || settingsPath[0] == '\0' || !moduleName || !buffer || capacity < 2 ||
        capacity > 0x7FFFFFFF)
        return false;
    char name[kTakeoffTrimSectionNameSize];
    if (!MakeTakeoffTrimSectionName(name, sizeof name, moduleName))
        return false;
    // No failure to tell: a missing file or section answers 0, an empty section (and the buffer
    // may be left as it was: it is made empty first).
    buffer[0] = buffer[1] = '\0';
    DWORD returned = GetPrivateProfileSectionA(name, buffer, static_cast<DWORD>(capacity), settingsPath);
    *section = ViewTakeoffTrimSection(buffer, capacity, returned);
    return true;
}

bool SaveTakeoffTrim(const char* settingsPath, const char* moduleName, char* buffer,
                     size_t capacity, const char* flightModel, const char* title, double degrees,
                     TakeoffTrimSave* save)
{
    *save = TakeoffTrimSave{TakeoffTrimSaveKind::InPlace, 0, 0, {}};
    TakeoffTrimSection section;
    if (!ReadTakeoffTrimSection(settingsPath, moduleName, buffer, capacity, &section))
        return false;
    char name[kTakeoffTrimSectionNameSize];
    MakeTakeoffTrimSectionName(name, sizeof name, moduleName);    // fits: the read made it
    char titleLine[kTakeoffTrimNameLength + 1];
    CopyOneLineText(titleLine, sizeof titleLine, title ? title : "");
    char flightModelLine[kTakeoffTrimNameLength + 1];
    CopyOneLineText(flightModelLine, sizeof flightModelLine, flightModel ? flightModel : "");
    *save = PlanTakeoffTrimSave(section, flightModel ? flightModel : "", titleLine);
    char trim[32];
    FormatText(trim, sizeof trim, "%.4f", degrees);
    const char* values[kTakeoffTrimKeyCount] = {};
    values[TakeoffTrimKeyFlightModel] = flightModelLine;
    values[TakeoffTrimKeyAircraft] = titleLine;
    values[TakeoffTrimKeyTrim] = trim;
    for (int i = 0; i < save->keyCount; ++i) {
        char key[32];
        FormatText(key, sizeof key, "%s%d", TakeoffTrimKeyName(save->keys[i]), save->number);
        if (!WriteProfileTextTo(settingsPath, name, key, values[save->keys[i]]))
            return false;
    }
    return true;
}
