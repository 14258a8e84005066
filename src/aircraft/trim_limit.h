// The aircraft's elevator trim limit: which of its two files gives it and whether it can scale
// trim commands. The module and the trim inspector decide with these same functions, so the
// inspector cannot tell pilots another limit than the module uses.
#pragma once

// A limit that commands can be scaled by: finite and above zero.
bool IsUsableTrimLimit(double radians);

enum TrimLimitSource { LimitFromNowhere, LimitFromAirFile, LimitFromAircraftCfg };

struct TrimLimitChoice {
    TrimLimitSource source;
    double fileValue;    // the limit as its file holds it; 0 from nowhere
    bool inRadians;      // fileValue is in radians (else degrees)
    bool usable;         // found and usable for trim commands
    double radians;      // the limit for trim commands; 0 when not usable or not found
};

// Aircraft files store the ".air" limit in radians, but files written by hand often hold degrees.
// No aircraft has a trim limit under one degree and no file holds one above one radian, so an
// ".air" value below this is radians, and one of this or more is degrees.
constexpr double kAirLimitDegreesFrom = 1.0;

// A nonzero "elevator_trim_limit" of aircraft.cfg (degrees) wins over the ".air" record; the
// record counts when the file held it; otherwise no file gives a limit.
TrimLimitChoice ChooseTrimLimit(bool airRecordFound, double airValue, double cfgValue);
