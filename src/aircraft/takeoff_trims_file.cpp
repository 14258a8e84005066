#include "takeoff_trims_file.h"

#include <windows.h>

#include "../base/text.h"

namespace {

const char kSectionSuffix[] = " take-off trims";

}  // namespace

bool MakeTakeoffTrimSectionName(char* destination, size_t capacity, const char* moduleName)
{
    if (capacity == 0)
        return false;
    if (FormatText(destination, capacity, "%s%s", moduleName, kSectionSuffix))
        return true;
    destination[0] = '\0';
    return false;
}

bool ReadTakeoffTrimSection(const char* settingsPath, const char* moduleName, char* buffer,
                            size_t capacity, TakeoffTrimSection* section)
{
    *section = ViewTakeoffTrimSection(nullptr, 0, 0);
    // The profile call takes a DWORD size; below two characters it has no room for its answer.
    if (!settingsPath || !moduleName || !buffer || capacity < 2 || capacity > 0x7FFFFFFF)
        return false;
    char name[128];
    if (!MakeTakeoffTrimSectionName(name, sizeof name, moduleName))
        return false;
    // No failure to tell: a missing file or section answers 0, an empty section (and the buffer
    // may be left as it was: it is made empty first).
    buffer[0] = buffer[1] = '\0';
    DWORD returned = GetPrivateProfileSectionA(name, buffer, static_cast<DWORD>(capacity), settingsPath);
    *section = ViewTakeoffTrimSection(buffer, capacity, returned);
    return true;
}
