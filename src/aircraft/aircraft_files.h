// Reading an aircraft's two files: the binary flight model (".air") and "aircraft.cfg". Used by
// the module on every aircraft load and by the trim inspector.
#pragma once
#include "air_records.h"
#include "trim_limit.h"

constexpr int kAircraftPathSize = 260;

struct AircraftPaths {
    char title[kAircraftPathSize];
    char airPath[kAircraftPathSize];    // empty when the path did not fit: file not read
    char cfgPath[kAircraftPathSize];    // likewise
};

// What one aircraft's files say.
struct AircraftTrimReading {
    bool airFileOpened;
    TrimLimitChoice limit;
    double trimPitchMoment;        // the ".air" values the file lacks keep what the reading held
    double elevatorPitchMoment;
    double trimEffectiveness;
};

// False only when the file cannot be opened (or has no path); the walk reads through one fixed
// buffer, so a whole file never needs memory of its own.
bool ReadAirRecords(const char* path, AirFieldRequest* requests);
// Reads both files.
void ReadAircraftTrim(const AircraftPaths& paths, AircraftTrimReading& reading);
