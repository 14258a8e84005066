#include "takeoff_trims.h"

#include "../aircraft/takeoff_trims_file.h"
#include "../base/module_files.h"
#include "../base/settings.h"
#include "../base/text.h"

namespace {

// One section is read at a time, on the simulator's main thread: one buffer serves every read.
char sectionBuffer[kTakeoffTrimSectionSize];
// The entry last found, whose trim text a reading points to until the next read.
TakeoffTrimEntry lastEntry;

const char kSectionSuffix[] = "take-off trims";

bool ReadSection(TakeoffTrimSection* section)
{
    const ModuleFiles& files = CurrentModuleFiles();
    // Without a settings path the profile functions would read a file in the Windows folder.
    if (files.settingsPath[0] == '\0')
        return false;
    return ReadTakeoffTrimSection(files.settingsPath, files.moduleName, sectionBuffer,
                                  sizeof sectionBuffer, section);
}

bool WriteKey(const char* name, int number, const char* value)
{
    char key[32];
    FormatText(key, sizeof key, "%s%d", name, number);
    return WriteProfileTextIn(kSectionSuffix, key, value);
}

}  // namespace

TakeoffTrimReading ReadTakeoffTrimOf(const char* flightModel, const char* title)
{
    TakeoffTrimReading reading = {TakeoffTrimReading::None, 0.0, nullptr, false, 0};
    TakeoffTrimSection section;
    if (!ReadSection(&section))
        return reading;
    reading.sectionCut = section.cut;
    reading.cutNumber = section.cutNumber;
    char wanted[kTakeoffTrimNameLength + 1];
    CopyOneLineText(wanted, sizeof wanted, title ? title : "");
    lastEntry = FindTakeoffTrim(section, flightModel ? flightModel : "", wanted);
    if (!lastEntry.found || !lastEntry.hasTrim)
        return reading;
    if (TakeoffTrimDegrees(lastEntry, &reading.degrees)) {
        reading.kind = TakeoffTrimReading::Degrees;
    } else {
        reading.kind = TakeoffTrimReading::NotANumber;
        reading.text = lastEntry.trimText;
    }
    return reading;
}

SaveResult SaveTakeoffTrimOf(const char* flightModel, const char* title, double degrees)
{
    TakeoffTrimSection section;
    if (!ReadSection(&section))
        return SaveResult::CannotWrite;
    char line[kTakeoffTrimNameLength + 1];
    CopyOneLineText(line, sizeof line, title ? title : "");
    char flightModelLine[kTakeoffTrimNameLength + 1];
    CopyOneLineText(flightModelLine, sizeof flightModelLine, flightModel ? flightModel : "");
    TakeoffTrimSave save = PlanTakeoffTrimSave(section, flightModel ? flightModel : "", line);
    if (save.kind == TakeoffTrimSaveKind::Full)
        return SaveResult::NoRoom;
    if (save.kind == TakeoffTrimSaveKind::SectionCut)
        return SaveResult::SectionCut;
    char trim[32];
    FormatText(trim, sizeof trim, "%.4f", degrees);
    const char* values[kTakeoffTrimKeyCount] = {};
    values[TakeoffTrimKeyFlightModel] = flightModelLine;
    values[TakeoffTrimKeyAircraft] = line;
    values[TakeoffTrimKeyTrim] = trim;
    for (int i = 0; i < save.keyCount; ++i) {
        if (!WriteKey(TakeoffTrimKeyName(save.keys[i]), save.number, values[save.keys[i]]))
            return SaveResult::CannotWrite;
    }
    return SaveResult::Written;
}
