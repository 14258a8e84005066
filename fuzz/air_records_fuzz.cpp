// Fuzzes the ".air" walk over the in-memory source.
//
// Input: byte 0 gives the number of extra requests (low two bits), each 8 bytes (key, size;
// little-endian), then the file. The walk always serves the module's own three requests, then the
// extra ones. Every destination is compared with what a plain model of the file format says it
// must hold: a field is written only whole (inside its record's data and inside the file), the
// last whole occurrence wins, and nothing beyond the field's size is touched. A source that counts
// the walk's calls turns a walk that does not end into a crash at once.
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "../src/aircraft/air_records.h"
#include "../src/aircraft/air_keys.h"

namespace {

constexpr size_t kMaxRequests = 3 + 3;
constexpr size_t kSlot = 32;    // a destination and the guard bytes after it
constexpr uint8_t kGuard = 0xA5;

uint32_t Little32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void Fail(const char* what, size_t request, size_t byte, int expected, int got)
{
    fprintf(stderr, "air_records_fuzz: %s: request %zu byte %zu expected %d got %d\n", what,
            request, byte, expected, got);
    abort();
}

struct Counting {
    AirMemory memory;
    AirSource inner;
    uint64_t calls;
    uint64_t callLimit;
};

void CountCall(Counting* counting)
{
    if (++counting->calls > counting->callLimit) {
        fprintf(stderr, "air_records_fuzz: the walk made more than %llu calls on a file of %u bytes\n",
                static_cast<unsigned long long>(counting->callLimit), counting->memory.size);
        abort();
    }
}

bool CountingSeek(void* context, int32_t position)
{
    Counting* counting = static_cast<Counting*>(context);
    CountCall(counting);
    return counting->inner.seek(counting->inner.context, position);
}

uint32_t CountingRead(void* context, void* destination, uint32_t size)
{
    Counting* counting = static_cast<Counting*>(context);
    CountCall(counting);
    if (size > kMaxAirFieldSize) {    // headers and fields only, never a record's data whole
        fprintf(stderr, "air_records_fuzz: a read of %u bytes\n", size);
        abort();
    }
    return counting->inner.read(counting->inner.context, destination, size);
}

// The file format as plainly as it can be said, over the whole file at once.
void Model(const uint8_t* file, size_t size, const AirFieldRequest* requests, size_t count,
           uint8_t expected[][kSlot], uint32_t* timesRead)
{
    uint64_t base = 0;
    for (;;) {
        if (base + 8 > size)
            return;
        uint32_t id = Little32(file + base);
        uint32_t length = Little32(file + base + 4);
        if (id == 0)
            return;
        for (size_t i = 0; i < count; ++i) {
            const AirFieldRequest& r = requests[i];
            if (id != (r.key >> 16) || r.size == 0 || r.size > kMaxAirFieldSize)
                continue;
            uint64_t offset = r.key & 0xFFFF;
            uint64_t start = base + 8 + offset;
            if (offset + r.size > length || start + r.size > size)
                continue;
            if (r.key == kAirElevatorPitchMomentKey && r.size == 8) {
                int32_t n = static_cast<int32_t>(Little32(file + start));
                double value = (static_cast<double>(n) - 4813.0) / 2048.0;
                memcpy(expected[i], &value, 8);
            } else {
                memcpy(expected[i], file + start, r.size);
            }
            ++timesRead[i];
        }
        base += 8 + static_cast<uint64_t>(length);
        if (base > INT32_MAX)
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    size_t extra = data[0] & 3;
    size_t used = 1;
    uint8_t destinations[kMaxRequests][kSlot];
    uint8_t expected[kMaxRequests][kSlot];
    memset(destinations, kGuard, sizeof destinations);
    AirFieldRequest requests[kMaxRequests + 1] = {
        {kAirTrimLimitKey, kAirFieldSize, destinations[0], 0},
        {kAirTrimPitchMomentKey, kAirFieldSize, destinations[1], 0},
        {kAirElevatorPitchMomentKey, kAirFieldSize, destinations[2], 0},
    };
    size_t count = 3;
    for (size_t i = 0; i < extra && used + 8 <= size; ++i, used += 8) {
        uint32_t key = Little32(data + used);
        uint32_t fieldSize = Little32(data + used + 4) % 20;    // a few sizes the walk refuses
        if (key == 0)
            continue;    // a key of 0 would end the list
        requests[count] = {key, fieldSize, destinations[count], 0};
        ++count;
    }
    requests[count] = {0, 0, nullptr, 0};
    const uint8_t* file = data + used;
    size_t fileSize = size - used;

    memcpy(expected, destinations, sizeof expected);
    uint32_t expectedTimes[kMaxRequests] = {0};
    Model(file, fileSize, requests, count, expected, expectedTimes);

    Counting counting;
    counting.memory = {file, static_cast<uint32_t>(fileSize), 0};
    counting.inner = MakeAirMemorySource(&counting.memory);
    counting.calls = 0;
    // One seek and one header read per header the file can hold, one seek and one read per
    // request at each, the first seek and the read that finds the end.
    uint64_t headers = fileSize / 8 + 1;
    counting.callLimit = 2 + headers * (2 + 2 * count);
    AirSource source = {&counting, CountingSeek, CountingRead};
    WalkAirRecords(source, requests);

    for (size_t i = 0; i < count; ++i) {
        for (size_t b = 0; b < kSlot; ++b) {
            if (destinations[i][b] != expected[i][b])
                Fail("destination differs from the model", i, b, expected[i][b], destinations[i][b]);
        }
        if (requests[i].timesRead != expectedTimes[i])
            Fail("times read", i, 0, static_cast<int>(expectedTimes[i]),
                 static_cast<int>(requests[i].timesRead));
    }
    return 0;
}
