// The walk over an aircraft's binary flight-model file (".air"): a plain sequence of records from
// byte 0, each an 8-byte header {id, data length} (little-endian 32-bit words) followed by its
// data; id 0 ends the sequence. The walk reads only headers and the requested fields.
#pragma once
#include <stdint.h>

// One wanted field: record id in the high 16 bits of key, byte offset within the record's data
// in the low 16 bits. A list of requests ends with an entry whose key is 0.
struct AirFieldRequest {
    uint32_t key;
    uint32_t size;
    void* destination;
    uint32_t timesRead;    // how often the walk filled the destination (later records win)
};

// A readable, seekable byte source. seek answers false for a position it cannot reach;
// read answers the number of bytes it delivered.
struct AirSource {
    void* context;
    bool (*seek)(void* context, int32_t position);
    uint32_t (*read)(void* context, void* destination, uint32_t size);
};

// The largest field the walk serves; the module asks for 8 bytes at most.
constexpr uint32_t kMaxAirFieldSize = 16;

// Walks the whole sequence (so the last occurrence of a record id wins). A field is written only
// when it lies wholly inside its record's data and could be read whole; otherwise its destination
// keeps its value. The walk ends at a header that cannot be read, at id 0, at a failed seek, and
// at a record length whose next header would lie beyond the signed 32-bit file positions.
void WalkAirRecords(const AirSource& source, AirFieldRequest* requests);

// (n - 4813) * 2^-11 for the first four bytes of the field, as a little-endian signed integer.
double ElevatorPitchMomentFromRaw(const uint8_t raw[8]);

// A source over bytes in memory (tests, fuzzing, tools).
struct AirMemory {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};
AirSource MakeAirMemorySource(AirMemory* memory);
