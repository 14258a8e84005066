/*
 * Reads and saves the loaded aircraft's take-off trim in the module's settings file, both through
 * the one static section buffer. A read keeps the entry it found in lastEntry, which a NotANumber
 * reading's text refers to. A save folds the file layer's outcome into the trim machine's
 * SaveResult.
 */
#include "takeoff_trims.h"

#include "../base/module_files.h"
#include "../base/takeoff_trims_file.h"
#include "../base/text.h"

namespace {

// One section is read at a time, on the simulator's main thread: one buffer serves every read.
char sectionBuffer[kTakeoffTrimSectionSize];
// The entry last found, whose trim text a reading points to until the next read.
TakeoffTrimEntry lastEntry;

}  // namespace

TakeoffTrimReading ReadTakeoffTrimOf(const char* flightModel, const char* title)
{
    // Starts as None and not cut, and is returned as it stands when the section cannot be read or
    // holds no trim for this aircraft.
    TakeoffTrimReading reading = {TakeoffTrimReading::None, 0.0, nullptr, false, 0};
    const ModuleFiles& files = CurrentModuleFiles();
    TakeoffTrimSection section;
    if (!ReadTakeoffTrimSection(files.settingsPath, files.moduleName, sectionBuffer,
                                sizeof sectionBuffer, &section))
        return reading;
    reading.sectionCut = section.cut;
    reading.cutNumber = section.cutNumber;
    char wanted[kTakeoffTrimNameLength + 1];
    // A null title is searched for as empty, and the title is bounded to kTakeoffTrimNameLength
    // characters before the search.
    CopyOneLineText(wanted, sizeof wanted, title ? title : "");
    lastEntry = FindTakeoffTrim(section, flightModel ? flightModel : "", wanted);
    if (!lastEntry.found || !lastEntry.hasTrim)
        return reading;
    // A trim text that converts to degrees gives Degrees; any other text is passed on as
    // NotANumber together with that text.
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
    const ModuleFiles& files = CurrentModuleFiles();
    TakeoffTrimSave save;
    if (!SaveTakeoffTrim(files.settingsPath, files.moduleName, sectionBuffer, sizeof sectionBuffer,
                         flightModel, title, degrees, &save))
        return SaveResult::CannotWrite;
    // Full means the section already holds as many aircraft as it can keep; every other kind
    // counts as written.
    switch (save.kind) {
    case TakeoffTrimSaveKind::Full: return SaveResult::NoRoom;
    case TakeoffTrimSaveKind::SectionCut: return SaveResult::SectionCut;
    default: return SaveResult::Written;
    }
}
