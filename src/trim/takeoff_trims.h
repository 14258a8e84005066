// The loaded aircraft's take-off trim in the module's settings file, as the trim machine takes it:
// the section's read and save (base/takeoff_trims_file) over the module's one buffer, their
// answers as a TakeoffTrimReading and a SaveResult.
#pragma once

#include "trim_machine.h"

// The take-off trim saved for the aircraft of this flight model and title.
TakeoffTrimReading ReadTakeoffTrimOf(const char* flightModel, const char* title);
// Saves the take-off trim of the aircraft as PlanTakeoffTrimSave says: its entry gets the trim (and
// its flight model, when it is an older file's pair), or a new entry takes the lowest free number;
// the title is written again in every case. NoRoom when the section holds the most aircraft
// varimond keeps, SectionCut when it is longer than varimond reads and the aircraft is not among
// the entries read.
SaveResult SaveTakeoffTrimOf(const char* flightModel, const char* title, double degrees);
