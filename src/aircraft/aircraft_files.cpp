#include "aircraft_files.h"

#include <windows.h>

#include <string.h>

#include "../base/settings.h"
#include "air_keys.h"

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
        {kAirTrimLimitKey, kAirFieldSize, &airLimit, 0},
        {kAirTrimPitchMomentKey, kAirFieldSize, &reading.trimPitchMoment, 0},
        {kAirElevatorPitchMomentKey, kAirFieldSize, &reading.elevatorPitchMoment, 0},
        {0, 0, nullptr, 0},
    };
    reading.airFileOpened = ReadAirRecords(paths.airPath, requests);
    reading.trimEffectiveness =
        ReadProfileDouble(paths.cfgPath, "flight_tuning", "elevator_trim_effectiveness", 1.0);
    double cfgLimit = ReadProfileDouble(paths.cfgPath, "airplane_geometry", "elevator_trim_limit", 0.0);
    reading.limit = ChooseTrimLimit(requests[0].timesRead > 0, airLimit, cfgLimit);
}
