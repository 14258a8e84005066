#include "aircraft.h"

#include <string.h>

#include "../base/angles.h"
#include "../base/host_protocol.h"
#include "../base/log.h"
#include "../base/settings.h"
#include "../base/text.h"

namespace {

AircraftPaths aircraftPaths;
char flightModel[kAircraftPathSize];
TrimParameters trimParameters;

// A path of the host's aircraft record joined to the simulator's folder, with a suffix.
// The host's texts are read no further than a path buffer: a longer one is not used.
void BuildAircraftFilePath(char* destination, const char* relative, const char* suffix)
{
    if (BoundedLength(relative, kAircraftPathSize) >= kAircraftPathSize) {
        destination[0] = '\0';
        LogMessage("Path too long, not used: %.*s...", 40, relative);
        return;
    }
    if (!MakeCurrentDirPath(destination, kAircraftPathSize, relative))
        return;
    // Measured before appending: a failed append leaves a cut path, and the log must show the
    // whole one.
    if (strlen(destination) + strlen(suffix) >= kAircraftPathSize) {
        LogMessage("Path too long, not used: %s%s", destination, suffix);
        destination[0] = '\0';
        return;
    }
    AppendText(destination, kAircraftPathSize, suffix);
}

}  // namespace

const TrimParameters& CurrentTrimParameters()
{
    return trimParameters;
}

const char* CurrentAircraftTitle()
{
    return aircraftPaths.title;
}

const char* CurrentAircraftFlightModel()
{
    return flightModel;
}

void LoadAircraftParameters(const char* aircraftInfo)
{
    // The host's text is read no further than the buffer; a longer one is not used (a cut one
    // could name another aircraft's), and the aircraft then has no flight model to be known by.
    if (!CopyText(flightModel, sizeof flightModel, aircraftInfo + kAircraftAirPathOffset))
        flightModel[0] = '\0';
    LoadAircraftPaths(aircraftInfo, aircraftPaths);
    ReadTrimParameters(aircraftPaths);
}

void LoadAircraftPaths(const char* aircraftInfo, AircraftPaths& paths)
{
    CopyText(paths.title, sizeof paths.title, aircraftInfo + kAircraftTitleOffset);
    BuildAircraftFilePath(paths.airPath, aircraftInfo + kAircraftAirPathOffset, ".air");
    BuildAircraftFilePath(paths.cfgPath, aircraftInfo + kAircraftFolderOffset, "\\aircraft.cfg");
}

void ReadTrimParameters(const AircraftPaths& paths)
{
    AircraftTrimReading reading;
    memset(&reading, 0, sizeof reading);
    reading.trimPitchMoment = trimParameters.trimPitchMoment;
    reading.elevatorPitchMoment = trimParameters.elevatorPitchMoment;
    ReadAircraftTrim(paths, reading);
    if (!reading.airFileOpened)
        LogMessage("Couldn't read from airfile %s", paths.airPath);

    trimParameters.trimPitchMoment = reading.trimPitchMoment;
    trimParameters.elevatorPitchMoment = reading.elevatorPitchMoment;
    trimParameters.trimEffectiveness = reading.trimEffectiveness;
    const TrimLimitChoice& limit = reading.limit;
    const char* unit = limit.inRadians ? "rad" : "deg";
    if (limit.source == LimitFromNowhere) {
        // Another aircraft's limit would scale this one's commands wrongly: none is better.
        LogMessage("No elevator trim limit found for %s: no trim commands", paths.title);
    } else {
        if (limit.source == LimitFromAircraftCfg)
            LogMessage("elevator trim limit from aircraft.cfg: %f deg", limit.fileValue);
        else
            LogMessage("elevator trim limit from the .air file: %f, read as %s", limit.fileValue,
                       limit.inRadians ? "radians" : "degrees");
        if (!limit.usable)
            LogMessage("Unusable elevator trim limit %f %s: no trim commands for %s",
                       limit.fileValue, unit, paths.title);
    }
    // Found and usable, or none (0): decided once, by ChooseTrimLimit.
    trimParameters.trimLimit = limit.radians;

    LogMessage("Changed trim variables for %s", paths.title);
    LogMessage("elevator trim limit = %f rad (%.1f deg)", trimParameters.trimLimit,
               RadiansToDegrees(trimParameters.trimLimit));
    LogMessage("elevator trim pitch moment = %f", trimParameters.trimPitchMoment);
    LogMessage("elevator trim effectiveness = %f", trimParameters.trimEffectiveness);
    LogMessage("elevator pitch moment = %f", trimParameters.elevatorPitchMoment);
}
