/*
 * Walks the ".air" record sequence through an AirSource of seek and read callbacks and fills each
 * requested field from records whose id matches its key; it also supplies an AirSource over bytes
 * in memory. WalkAirRecords reads each 8-byte header, passes matching requests to ServeRequest
 * with the record's data start and length, then seeks to the next header. ServeRequest moves the
 * source's position, so the walk seeks explicitly after every record instead of reading on. The
 * elevator pitch moment field is converted by ElevatorPitchMomentFromRaw before it is stored.
 */
#include "air_records.h"

#include <string.h>

#include "air_keys.h"

namespace {

uint32_t ReadLittleEndian32(const uint8_t* bytes)
{
    // Assembled byte by byte, so the result does not depend on the machine's byte order: bytes 01
    // 02 00 00 give 0x0201, 513.
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void ServeRequest(const AirSource& source, AirFieldRequest& request, int64_t dataStart,
                  uint32_t recordLength)
{
    uint32_t offset = request.key & 0xFFFF;
    // The size check keeps the read within the 16-byte field buffer below.
    if (request.size == 0 || request.size > kMaxAirFieldSize)
        return;
    // The field must lie inside the record's data; a shorter record leaves it unread.
    if (static_cast<uint64_t>(offset) + request.size > recordLength)
        return;
    // Summed in 64 bits: a data start near INT32_MAX plus an offset up to 0xFFFF can exceed the
    // int32 that seek takes, and such a field is skipped.
    int64_t position = dataStart + offset;
    if (position > INT32_MAX || !source.seek(source.context, static_cast<int32_t>(position)))
        return;
    uint8_t field[kMaxAirFieldSize];
    // A short read returns before any copy, so the destination keeps its earlier value.
    if (source.read(source.context, field, request.size) != request.size)
        return;
    // Only an 8-byte request for this key is converted; any other request is copied raw.
    if (request.key == kAirElevatorPitchMomentKey && request.size == 8) {
        double value = ElevatorPitchMomentFromRaw(field);
        memcpy(request.destination, &value, sizeof value);
    } else {
        memcpy(request.destination, field, request.size);
    }
    // Counted on each fill, so a caller can tell a field the file held from one left at its
    // initial value.
    ++request.timesRead;
}

}  // namespace

double ElevatorPitchMomentFromRaw(const uint8_t raw[8])
{
    // The cast makes a high bit negative. Example: n = 6861 gives (6861 - 4813) / 2048 = 1.0.
    int32_t n = static_cast<int32_t>(ReadLittleEndian32(raw));
    return (static_cast<double>(n) - 4813.0) * (1.0 / 2048.0);
}

void WalkAirRecords(const AirSource& source, AirFieldRequest* requests)
{
    // base is the file position of the current record's header.
    int64_t base = 0;
    if (!source.seek(source.context, 0))
        return;
    for (;;) {
        uint8_t header[8];
        if (source.read(source.context, header, sizeof header) != sizeof header)
            return;
        uint32_t id = ReadLittleEndian32(header);
        uint32_t length = ReadLittleEndian32(header + 4);
        // Id 0 ends the walk whatever length its header gives.
        if (id == 0)
            return;
        // Every request whose key names this id is served, so two requests for one record both get
        // filled.
        for (AirFieldRequest* request = requests; request->key != 0; ++request) {
            if (id == (request->key >> 16))
                ServeRequest(source, *request, base + 8, length);
        }
        // Computed in 64 bits: a length that would carry the next header past the signed 32-bit
        // file positions (or wrap back) ends the walk instead of seeking backwards for ever.
        int64_t next = base + 8 + static_cast<int64_t>(length);
        // Example: base 0 and length 0xFFFFFFFF give next 4294967303, which ends the walk. A
        // length of 0 still moves on by 8, to the next header.
        if (next > INT32_MAX)
            return;
        base = next;
        if (!source.seek(source.context, static_cast<int32_t>(base)))
            return;
    }
}

namespace {

bool MemorySeek(void* context, int32_t position)
{
    AirMemory* memory = static_cast<AirMemory*>(context);
    // A negative position is refused; everything else is accepted.
    if (position < 0)
        return false;
    // Like a file, a position past the end can be sought; reads there deliver nothing.
    memory->position = static_cast<uint32_t>(position);
    return true;
}

uint32_t MemoryRead(void* context, void* destination, uint32_t size)
{
    AirMemory* memory = static_cast<AirMemory*>(context);
    // At or past the end nothing is delivered, so the walk's header read comes up short and the
    // walk stops.
    if (memory->position >= memory->size)
        return 0;
    uint32_t available = memory->size - memory->position;
    // Clamped to what remains: at position 10 of 16 bytes, a request for 8 delivers 6.
    uint32_t count = size < available ? size : available;
    memcpy(destination, memory->data + memory->position, count);
    memory->position += count;
    return count;
}

}  // namespace

AirSource MakeAirMemorySource(AirMemory* memory)
{
    // The source keeps the pointer, so the AirMemory must outlive it, and its position advances
    // with every read.
    AirSource source = {memory, MemorySeek, MemoryRead};
    return source;
}
