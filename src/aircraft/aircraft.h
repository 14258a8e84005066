// The loaded aircraft's trim parameters: read from its ".air" file and "aircraft.cfg" whenever the
// host loads an aircraft, logged, and its trim limit kept for the trim commands.
#pragma once
#include <stdint.h>

#include "aircraft_files.h"

struct TrimParameters {
    double trimLimit;    // radians; 0 (before the first aircraft, none found or unusable): none
    double trimPitchMoment;
    double elevatorPitchMoment;
    double trimEffectiveness;
};

const TrimParameters& CurrentTrimParameters();
// The loaded aircraft's title as its record gave it; empty before the first aircraft.
const char* CurrentAircraftTitle();
// Its flight model as its record gave it: the ".air" file's path relative to the simulator's
// folder, without ".air"; empty before the first aircraft (and for a record without one).
const char* CurrentAircraftFlightModel();

// An aircraft-loaded notification: the host's aircraft record (folder, title, flight-model path)
// gives the paths, then both files are read.
void LoadAircraftParameters(const char* aircraftInfo);

// Fills AircraftPaths from the host's aircraft record. A path that does not fit its buffer is
// logged and left empty, so that file counts as unavailable.
void LoadAircraftPaths(const char* aircraftInfo, AircraftPaths& paths);
// Reads both files into TrimParameters and logs the values.
void ReadTrimParameters(const AircraftPaths& paths);
