// Each aircraft's take-off trim in a section of the settings file of its own named after the module
// ("[varimond take-off trims]"): a numbered triple per aircraft, its flight model as the host names
// it ("FlightModel1=aircraft\c172\c172"), its title for the pilot to read ("Aircraft1=Cessna
// Skyhawk 172SP") and its trim in degrees with four decimals ("Trim1=-1.2500"). Liveries of one
// flight model share one take-off trim; files of the older version (pairs without FlightModelN)
// still count. The section is read whole, with one read, whenever it is needed.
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
