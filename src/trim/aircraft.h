// The loaded aircraft's trim parameters, read from its ".air" file and "aircraft.cfg" whenever
// the host loads an aircraft, and the module's handler in the host's notification chain.
#pragma once
#include <stdint.h>

#include "../module/host_protocol.h"
#include "air_records.h"

constexpr int kAircraftPathSize = 260;

struct AircraftPaths {
    char title[kAircraftPathSize];
    char airPath[kAircraftPathSize];    // empty when the path did not fit: file not read
    char cfgPath[kAircraftPathSize];    // likewise
};

struct TrimParameters {
    double trimLimit;    // radians; 0 (or unusable) means no trim command is sent
    double trimPitchMoment;
    double elevatorPitchMoment;
    double trimEffectiveness;
};

extern AircraftPaths aircraftPaths;
extern TrimParameters trimParameters;

enum TrimLimitSource { LimitFromNowhere, LimitFromAirFile, LimitFromAircraftCfg };

// What one aircraft's files say, before it is applied to TrimParameters.
struct AircraftTrimReading {
    bool airFileOpened;
    TrimLimitSource limitSource;
    double limitDegrees;    // valid unless limitSource is LimitFromNowhere
    double trimPitchMoment;
    double elevatorPitchMoment;
    double trimEffectiveness;
};

// Reads both files. The ".air" values that the file lacks keep what the reading held before.
void ReadAircraftTrim(const AircraftPaths& paths, AircraftTrimReading& reading);
bool ReadAirRecords(const char* path, AirFieldRequest* requests);
void ReadTrimParameters(const AircraftPaths& paths);
// Fills AircraftPaths from the host's aircraft record. A path that does not fit its buffer is
// logged and left empty, so that file counts as unavailable.
void LoadAircraftPaths(const char* aircraftInfo, AircraftPaths& paths);

int32_t HOST_API ModuleNotifyHandler(int32_t kind, int32_t code, void* record);
