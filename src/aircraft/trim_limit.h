// The aircraft's elevator trim limit: which of its two files gives it, whether it can scale trim
// commands, and its conversions. The module and the trim inspector decide with these same
// functions, so the inspector cannot tell pilots another limit than the module uses.
#pragma once

constexpr double kPi = 3.141592653589793;

// Degrees to radians in the module's order of operations: / 360, * 2, * pi.
double DegreesToRadians(double degrees);
// Radians to degrees for the log: * 0.5 / pi * 360.
double RadiansToDegrees(double radians);

// A limit that commands can be scaled by: finite and above zero.
bool IsUsableTrimLimit(double radians);

enum TrimLimitSource { LimitFromNowhere, LimitFromAirFile, LimitFromAircraftCfg };

struct TrimLimitChoice {
    TrimLimitSource source;
    double fileValue;    // the limit as its file holds it, in degrees; 0 from nowhere
    bool usable;         // found and usable for trim commands
    double radians;      // the limit for trim commands; 0 when not usable or not found
};

// A nonzero "elevator_trim_limit" of aircraft.cfg wins over the ".air" record; the record counts
// when the file held it; otherwise no file gives a limit.
TrimLimitChoice ChooseTrimLimit(bool airRecordFound, double airValue, double cfgValue);
