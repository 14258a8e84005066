#include "aircraft.h"

#include <windows.h>

#include <string.h>

#include "../module/log.h"
#include "../module/module_state.h"
#include "../module/settings.h"
#include "../module/text.h"
#include "trim_controller.h"
#include "trim_math.h"

AircraftPaths aircraftPaths;
TrimParameters trimParameters;

namespace {

// The ".air" file is read through one fixed buffer. The walk asks for an 8-byte header per record
// and a few fields, nearly always further on in the file; a platform read per header would cost a
// system call each, hundreds per aircraft load inside the simulator's notification. Positions
// inside the buffered window are served from memory; any other position refills the window there.
constexpr DWORD kAirBufferSize = 16384;

struct BufferedAirFile {
    HANDLE file;
    int64_t windowStart;    // file position of buffer[0]
    uint32_t windowLength;  // bytes of the file held in buffer
    int64_t position;       // where the next read starts
    uint8_t buffer[kAirBufferSize];
};

// One aircraft is read at a time, on the simulator's main thread: one buffer serves every load.
BufferedAirFile airFile;

bool FileSeek(void* context, int32_t position)
{
    if (position < 0)
        return false;
    // Like the platform's file pointer, any position can be sought; reads past the end deliver
    // nothing.
    static_cast<BufferedAirFile*>(context)->position = position;
    return true;
}

bool RefillWindow(BufferedAirFile& file)
{
    file.windowStart = file.position;
    file.windowLength = 0;
    if (SetFilePointer(file.file, static_cast<LONG>(file.position), nullptr, FILE_BEGIN) ==
        INVALID_SET_FILE_POINTER)
        return false;
    DWORD read = 0;
    if (!ReadFile(file.file, file.buffer, sizeof file.buffer, &read, nullptr))
        return false;
    file.windowLength = read;
    return true;
}

uint32_t FileRead(void* context, void* destination, uint32_t size)
{
    BufferedAirFile& file = *static_cast<BufferedAirFile*>(context);
    if (size > kAirBufferSize)
        return 0;    // the walk asks for headers and fields of a few bytes only
    int64_t windowEnd = file.windowStart + file.windowLength;
    if (file.position < file.windowStart || file.position + size > windowEnd) {
        if (!RefillWindow(file))
            return 0;
        windowEnd = file.windowStart + file.windowLength;
    }
    int64_t available = windowEnd - file.position;
    uint32_t count = available < static_cast<int64_t>(size) ? static_cast<uint32_t>(available) : size;
    memcpy(destination, file.buffer + (file.position - file.windowStart), count);
    file.position += count;
    return count;
}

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

bool ReadAirRecords(const char* path, AirFieldRequest* requests)
{
    if (path[0] == '\0')
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    airFile.file = file;
    airFile.windowStart = 0;
    airFile.windowLength = 0;
    airFile.position = 0;
    AirSource source = {&airFile, FileSeek, FileRead};
    WalkAirRecords(source, requests);
    CloseHandle(file);
    airFile.file = INVALID_HANDLE_VALUE;
    return true;
}

void ReadAircraftTrim(const AircraftPaths& paths, AircraftTrimReading& reading)
{
    double airLimit = 0.0;
    AirFieldRequest requests[] = {
        {0x03200040, 8, &airLimit, 0},
        {0x110100AA, 8, &reading.trimPitchMoment, 0},
        {kElevatorPitchMomentKey, 8, &reading.elevatorPitchMoment, 0},
        {0, 0, nullptr, 0},
    };
    reading.airFileOpened = ReadAirRecords(paths.airPath, requests);
    reading.trimEffectiveness =
        ReadProfileDouble(paths.cfgPath, "flight_tuning", "elevator_trim_effectiveness", 1.0);
    // A nonzero value in "aircraft.cfg" overrides the ".air" record.
    double cfgLimit = ReadProfileDouble(paths.cfgPath, "airplane_geometry", "elevator_trim_limit", 0.0);
    if (cfgLimit != 0.0) {
        reading.limitSource = LimitFromAircraftCfg;
        reading.limitDegrees = cfgLimit;
    } else if (requests[0].timesRead > 0) {
        reading.limitSource = LimitFromAirFile;
        reading.limitDegrees = airLimit;
    } else {
        reading.limitSource = LimitFromNowhere;
        reading.limitDegrees = 0.0;
    }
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
    if (reading.limitSource == LimitFromNowhere) {
        // The limit already held is in radians: it stays as it is.
        LogMessage("No elevator trim limit found for %s, keeping the previous one", paths.title);
    } else {
        double limit = DegreesToRadians(reading.limitDegrees);
        if (!IsUsableTrimLimit(limit)) {
            LogMessage("Unusable elevator trim limit %f deg: no trim commands for %s",
                       reading.limitDegrees, paths.title);
            limit = 0.0;
        }
        trimParameters.trimLimit = limit;
    }

    LogMessage("Changed trim variables for %s", paths.title);
    LogMessage("elevator trim limit = %f rad (%.1f deg)", trimParameters.trimLimit,
               RadiansToDegrees(trimParameters.trimLimit));
    LogMessage("elevator trim pitch moment = %f", trimParameters.trimPitchMoment);
    LogMessage("elevator trim effectiveness = %f", trimParameters.trimEffectiveness);
    LogMessage("elevator pitch moment = %f", trimParameters.elevatorPitchMoment);
}

void LoadAircraftPaths(const char* aircraftInfo, AircraftPaths& paths)
{
    CopyText(paths.title, sizeof paths.title, aircraftInfo + kAircraftTitleOffset);
    BuildAircraftFilePath(paths.airPath, aircraftInfo + kAircraftAirPathOffset, ".air");
    BuildAircraftFilePath(paths.cfgPath, aircraftInfo + kAircraftFolderOffset, "\\aircraft.cfg");
}

namespace {

int32_t PassOn(int32_t kind, int32_t code, void* record)
{
    if (!moduleState.savedNotifyHandler)
        return 1;    // no handler of the host's before the module: let the host go on
    return moduleState.savedNotifyHandler(kind, code, record);
}

}  // namespace

int32_t HOST_API ModuleNotifyHandler(int32_t kind, int32_t code, void* record)
{
    if (kind == NotifyAircraftLoadedKind && code == NotifyAircraftLoadedCode) {
        const char* info = nullptr;
        if (record)
            memcpy(&info, static_cast<const char*>(record) + kNotifyAircraftInfoOffset, sizeof info);
        if (info) {
            LoadAircraftPaths(info, aircraftPaths);
            ReadTrimParameters(aircraftPaths);
        }
    } else if (kind == NotifyEvent) {
        if (!TrimKeyFilter(code))
            return 0;
    }
    return PassOn(kind, code, record);
}
