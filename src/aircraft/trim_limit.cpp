/*
 * Decides which file's trim limit applies and whether that value can scale trim commands.
 */
#include "trim_limit.h"

#include "../base/angles.h"

bool IsUsableTrimLimit(double radians)
{
    // NaN fails both comparisons, infinity the second.
    return radians > 0.0 && radians <= 1.7976931348623157e308;
}

TrimLimitChoice ChooseTrimLimit(bool airRecordFound, double airValue, double cfgValue)
{
    TrimLimitChoice choice = {LimitFromNowhere, 0.0, false, false, 0.0};
    // A nonzero cfg value wins even when the ".air" record was found; a negative one is chosen but
    // then fails the usability check.
    if (cfgValue != 0.0) {
        choice.source = LimitFromAircraftCfg;
        choice.fileValue = cfgValue;
    } else if (airRecordFound) {
        choice.source = LimitFromAirFile;
        choice.fileValue = airValue;
        // Example: 0.3 is taken as radians; 15 is read as degrees and becomes about 0.2618 rad.
        choice.inRadians = airValue < kAirLimitDegreesFrom;
    } else {
        return choice;
    }
    double radians = choice.inRadians ? choice.fileValue : DegreesToRadians(choice.fileValue);
    choice.usable = IsUsableTrimLimit(radians);
    choice.radians = choice.usable ? radians : 0.0;
    return choice;
}
