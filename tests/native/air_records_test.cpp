// The ".air" walk over bytes in memory: which fields it fills, which it leaves alone, and that it
// ends on every file.
#include "../../src/aircraft/air_records.h"
#include "../../src/aircraft/air_keys.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "aircraft_file_writer.h"

namespace {

// What a destination holds when the walk has not written it.
const double kUntouched = -7777.25;

// The three destinations the module's requests fill, each preset to kUntouched, and the
// per-request read counts copied back after the walk.
struct ModuleFields {
    double trimLimit = kUntouched;
    double trimPitchMoment = kUntouched;
    double elevatorPitchMoment = kUntouched;
    uint32_t timesRead[3] = {0, 0, 0};
};

// The module's own request list over any source.
ModuleFields WalkModuleRequests(const AirSource& source)
{
    // The same keys and field size the module uses; the entry with key 0 and a null destination
    // ends the list.
    ModuleFields fields;
    AirFieldRequest requests[] = {
        {kAirTrimLimitKey, kAirFieldSize, &fields.trimLimit, 0},
        {kAirTrimPitchMomentKey, kAirFieldSize, &fields.trimPitchMoment, 0},
        {kAirElevatorPitchMomentKey, kAirFieldSize, &fields.elevatorPitchMoment, 0},
        {0, 0, nullptr, 0},
    };
    WalkAirRecords(source, requests);
    // timesRead lives in the request array, which ends at return, so it is copied into the result.
    for (int i = 0; i < 3; ++i)
        fields.timesRead[i] = requests[i].timesRead;
    return fields;
}

// The same over a file in memory.
ModuleFields WalkModuleRequests(const std::vector<uint8_t>& file)
{
    // The source points into the vector, which outlives the walk because the walk finishes within
    // this call.
    AirMemory memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
    return WalkModuleRequests(MakeAirMemorySource(&memory));
}

// One 0x0320 record of 96 bytes holding the value at offset 64, followed by BuildAirFile's end
// marker.
std::vector<uint8_t> LimitFile(double degrees)
{
    return BuildAirFile({{0x0320, RecordWithDouble(96, 64, degrees)}});
}

// The same record without the end marker, so ConcatBytes can put more headers after it; header and
// data take 104 bytes.
std::vector<uint8_t> LimitRecordBytes(double degrees)
{
    return BuildAirFile({{0x0320, RecordWithDouble(96, 64, degrees)}}, false);
}

// At 17 significant digits distinct doubles print as distinct text, so a failure shows the exact
// value found.
std::string Describe(double value)
{
    if (value == kUntouched)
        return "untouched";
    char text[64];
    snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// A source that counts what the walk asks of the memory source beneath it, and can refuse
// seeks beyond a position.
struct CountingSource {
    // The memory source the walk really reads; inner is the source made over it.
    AirMemory memory;
    AirSource inner;
    uint32_t seeks = 0;
    uint32_t reads = 0;
    uint64_t bytesRead = 0;
    // Compared in 64 bits, so -1 refuses every position including 0, and INT64_MAX refuses none.
    int64_t seekLimit = INT64_MAX;
};

// Counts every seek, refused ones too; a refused seek returns false before the inner source sees
// it.
bool CountingSeek(void* context, int32_t position)
{
    CountingSource* source = static_cast<CountingSource*>(context);
    ++source->seeks;
    if (position > source->seekLimit)
        return false;
    return source->inner.seek(source->inner.context, position);
}

// Adds only the bytes actually delivered, so a short read at the end of the file counts just what
// it got.
uint32_t CountingRead(void* context, void* destination, uint32_t size)
{
    CountingSource* source = static_cast<CountingSource*>(context);
    ++source->reads;
    uint32_t count = source->inner.read(source->inner.context, destination, size);
    source->bytesRead += count;
    return count;
}

}  // namespace

// One file and the value each of the three destinations must hold after the walk over it.
struct WalkCase {
    const char* name;
    std::vector<uint8_t> file;
    double trimLimit;              // kUntouched: the walk must leave it alone
    double trimPitchMoment;
    double elevatorPitchMoment;
};

// Each file is walked afresh with new destinations. The cases rest on three rules: the next header
// lies at the header's position plus 8 plus its length, the 0x0320 field sits at offset 64 of the
// record's data, and id 0 ends the walk. With 96-byte records the second header sits at 104. A
// record cut to 68 bytes cannot hold the 8-byte field at 64, while one cut to 72 can.
TEST(WalkAirRecords, ModuleFieldsTable)
{
    const double untouched = kUntouched;
    // In "field crossing the end of the file" the file stops 68 bytes into the record, 4 short of
    // the field's end, so nothing is written. In "next header at the last signed 32-bit position",
    // 0 + 8 + 0x7FFFFFF7 is INT32_MAX, a seek the memory source allows but whose read delivers
    // nothing. In "huge length of the wanted record itself" the field is read, but 8 + 0xFFFFFFFF
    // passes every position, so the 0x1101 after it is never reached.
    const WalkCase cases[] = {
        {"sample aircraft", SampleAirFile(20.0, -0.85, 6861), 20.0, -0.85, 1.0},
        {"sample without filler records", SampleAirFile(15.5, 3.25, 4813, 0), 15.5, 3.25, 0.0},
        {"empty file", {}, untouched, untouched, untouched},
        {"file ends inside the first header", CutBytes(LimitFile(20.0), 5), untouched, untouched,
         untouched},
        {"id 0 first", ConcatBytes({AirRecordHeader(0, 0), LimitFile(20.0)}), untouched, untouched, untouched},
        {"id 0 with a length first", ConcatBytes({AirRecordHeader(0, 96), LimitRecordBytes(20.0)}), untouched,
         untouched, untouched},
        {"record 0x0320 twice: the last wins",
         BuildAirFile({{0x0320, RecordWithDouble(96, 64, 10.0)},
                       {0x0300, std::vector<uint8_t>(40, 1)},
                       {0x0320, RecordWithDouble(72, 64, 20.0)}}),
         20.0, untouched, untouched},
        {"0x1101 serves both of its fields",
         BuildAirFile({{0x1101, PitchMomentRecord(-2.5, 2765)}}), untouched, -2.5, -1.0},
        {"elevator raw 4813 is 0", BuildAirFile({{0x1101, PitchMomentRecord(0.5, 4813)}}), untouched,
         0.5, 0.0},
        {"elevator raw at the bottom of the 32-bit range",
         BuildAirFile({{0x1101, PitchMomentRecord(0.5, INT32_MIN)}}), untouched, 0.5,
         (-2147483648.0 - 4813.0) / 2048.0},
        {"elevator raw at the top of the 32-bit range",
         BuildAirFile({{0x1101, PitchMomentRecord(0.5, INT32_MAX)}}), untouched, 0.5,
         (2147483647.0 - 4813.0) / 2048.0},
        // A header of 0x0320 hidden in another record's data is skipped with that record.
        {"records skipped by their length",
         BuildAirFile({{0x0300, ConcatBytes({AirRecordHeader(0x0320, 96), RecordWithDouble(96, 64, 30.0)})},
                       {0x0320, RecordWithDouble(96, 64, 20.0)},
                       {0x1204, ConcatBytes({AirRecordHeader(0x1101, 184), PitchMomentRecord(9.0, 0)})}}),
         20.0, untouched, untouched},
        {"ids above 0xFFFF match nothing",
         BuildAirFile({{0x00010320, RecordWithDouble(96, 64, 30.0)},
                       {0xFFFF1101, PitchMomentRecord(9.0, 0)},
                       {0x0320, RecordWithDouble(96, 64, 20.0)}}),
         20.0, untouched, untouched},
        {"field crossing the end of its record",
         BuildAirFile({{0x0320, CutBytes(RecordWithDouble(96, 64, 30.0), 68)},
                       {0x0300, RecordWithDouble(96, 0, 30.0)}}),
         untouched, untouched, untouched},
        {"record just long enough for the field",
         BuildAirFile({{0x0320, CutBytes(RecordWithDouble(96, 64, 30.0), 72)}}), 30.0, untouched,
         untouched},
        {"field crossing the end of the file",
         CutBytes(BuildAirFile({{0x0320, RecordWithDouble(96, 64, 30.0)}}, false), 8 + 68), untouched,
         untouched, untouched},
        {"record cut by the end of the file after its field",
         CutBytes(BuildAirFile({{0x0320, RecordWithDouble(96, 64, 30.0)}}, false), 8 + 72), 30.0,
         untouched, untouched},
        {"a whole value, then a later copy cut by the end of the file",
         CutBytes(BuildAirFile({{0x0320, RecordWithDouble(96, 64, 10.0)},
                           {0x0320, RecordWithDouble(96, 64, 30.0)}},
                          false),
             104 + 8 + 70),
         10.0, untouched, untouched},
        {"file ends inside a later header",
         CutBytes(ConcatBytes({LimitRecordBytes(20.0), AirRecordHeader(0x1101, 184)}), 104 + 6), 20.0, untouched,
         untouched},
        {"no end marker", BuildAirFile({{0x1101, PitchMomentRecord(1.5, 6861)}}, false), untouched, 1.5,
         1.0},
        // In 32 bits, 104 + 8 + 0xFFFFFFF8 is 104 again and 104 + 8 + 0xFFFFFF90 is 0: a walk
        // that wrapped would read these headers for ever.
        {"length wrapping to the same header",
         ConcatBytes({LimitRecordBytes(20.0), AirRecordHeader(0x0300, 0xFFFFFFF8), LimitRecordBytes(30.0)}),
         20.0, untouched, untouched},
        {"length wrapping to an earlier header",
         ConcatBytes({LimitRecordBytes(20.0), AirRecordHeader(0x0300, 0xFFFFFF90), LimitRecordBytes(30.0)}),
         20.0, untouched, untouched},
        {"next header beyond the signed 32-bit positions",
         ConcatBytes({LimitRecordBytes(20.0), AirRecordHeader(0x0300, 0x7FFFFFF8), LimitRecordBytes(30.0)}),
         20.0, untouched, untouched},
        {"next header at the last signed 32-bit position, beyond the file",
         ConcatBytes({AirRecordHeader(0x0300, 0x7FFFFFF7), LimitRecordBytes(30.0)}), untouched, untouched,
         untouched},
        {"huge length of the wanted record itself",
         ConcatBytes({AirRecordHeader(0x0320, 0xFFFFFFFF), RecordWithDouble(96, 64, 25.0), AirRecordHeader(0x1101, 184),
                 PitchMomentRecord(1.0, 6861)}),
         25.0, untouched, untouched},
    };
    // SCOPED_TRACE names the case in each failure, and Describe adds the value actually found.
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleFields fields = WalkModuleRequests(c.file);
        EXPECT_EQ(c.trimLimit, fields.trimLimit) << Describe(fields.trimLimit);
        EXPECT_EQ(c.trimPitchMoment, fields.trimPitchMoment) << Describe(fields.trimPitchMoment);
        EXPECT_EQ(c.elevatorPitchMoment, fields.elevatorPitchMoment)
            << Describe(fields.elevatorPitchMoment);
    }
}

TEST(WalkAirRecords, CountsEveryOccurrenceRead)
{
    // Three copies of 0x0320 and a single 0x1101, whose one record serves both the trim pitch
    // moment and the elevator request.
    std::vector<uint8_t> file = BuildAirFile({{0x0320, RecordWithDouble(96, 64, 10.0)},
                                              {0x1101, PitchMomentRecord(1.0, 6861)},
                                              {0x0320, RecordWithDouble(96, 64, 20.0)},
                                              {0x0320, CutBytes(RecordWithDouble(96, 64, 30.0), 70)}});
    ModuleFields fields = WalkModuleRequests(file);
    // The cut fourth copy leaves the second copy's value in place.
    EXPECT_EQ(20.0, fields.trimLimit);
    EXPECT_EQ(2u, fields.timesRead[0]);    // the third, too short for the field, is not counted
    EXPECT_EQ(1u, fields.timesRead[1]);
    EXPECT_EQ(1u, fields.timesRead[2]);
}

// Several requests of any size on one record, in list order; sizes the walk does not serve and
// fields outside the record leave their destinations byte for byte as they were.
TEST(WalkAirRecords, SeveralRequestsOnOneRecord)
{
    // Bytes 0xA0 to 0xC7, each telling its own offset, so any misplaced byte shows.
    std::vector<uint8_t> data(40);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(0xA0 + i);
    // Both records carry the same 40 bytes, so the walk must tell them apart by id.
    std::vector<uint8_t> file = BuildAirFile({{0x0500, data}, {0x0501, data}});

    struct Wanted {
        uint32_t key;
        uint32_t size;
        int firstByte;    // index into data of the expected first byte; -1: untouched
    };
    // Keys hold the record id in the upper 16 bits and the offset in the lower 16. 0x05000021 with
    // size 8 would end at byte 41 of a 40-byte record, 0x05000028 starts past its end, and
    // 0x05020000 names a record the file does not have.
    const Wanted wanted[] = {
        {0x05000000, 1, 0},   {0x05000003, 2, 3},   {0x05000010, 4, 16}, {0x05000020, 8, 32},
        {0x05000018, 16, 24}, {0x05000000, 16, 0},  {0x05000000, 17, -1}, {0x05000000, 0, -1},
        {0x05000021, 8, -1},  {0x05000028, 1, -1},  {0x0500FFFF, 1, -1},  {0x05010027, 1, 39},
        {0x05020000, 1, -1},
    };
    const size_t count = sizeof wanted / sizeof wanted[0];
    // Served sizes reach 16, which leaves 8 guard bytes that must keep 0xCC.
    const size_t slot = 24;    // room for the largest field and a guard after it
    std::vector<uint8_t> destinations(count * slot, 0xCC);
    std::vector<AirFieldRequest> requests;
    for (size_t i = 0; i < count; ++i)
        requests.push_back({wanted[i].key, wanted[i].size, &destinations[i * slot], 0});
    requests.push_back({0, 0, nullptr, 0});
    AirMemory memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
    WalkAirRecords(MakeAirMemorySource(&memory), requests.data());

    for (size_t i = 0; i < count; ++i) {
        const Wanted& w = wanted[i];
        SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << w.key << std::dec << " size "
                                        << w.size);
        const uint8_t* got = &destinations[i * slot];
        // A served request must show size bytes of data starting at firstByte: key 0x05000003 with
        // size 2 gives 0xA3 and 0xA4, then 22 bytes of 0xCC.
        size_t written = w.firstByte < 0 ? 0 : w.size;
        for (size_t b = 0; b < slot; ++b) {
            int expected = b < written ? data[w.firstByte + b] : 0xCC;
            EXPECT_EQ(expected, got[b]) << "byte " << b;
        }
        // Each served request is counted once, since each record id occurs once in the file.
        EXPECT_EQ(w.firstByte < 0 ? 0u : 1u, requests[i].timesRead);
    }
}

// The walk reads the headers and the wanted fields, nothing of the records' data besides.
TEST(WalkAirRecords, ReadsOnlyHeadersAndWantedFields)
{
    // The sample with 12 filler records, whose data the walk must pass by seeking, not by reading.
    std::vector<uint8_t> file = SampleAirFile(20.0, -0.85, 6861, 12);
    CountingSource counting;
    counting.memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
    counting.inner = MakeAirMemorySource(&counting.memory);
    AirSource source = {&counting, CountingSeek, CountingRead};
    ModuleFields fields = WalkModuleRequests(source);
    EXPECT_EQ(20.0, fields.trimLimit);
    // 12 filler records, 0x0320, 0x1101, 0x1204 and the end marker: 16 headers, 3 fields.
    EXPECT_EQ(16u * 8 + 3 * 8, counting.bytesRead);
    // One read per header and one per served field; a walk that read skipped data would add both
    // reads and bytes.
    EXPECT_EQ(16u + 3, counting.reads);
}

// A seek that fails ends the walk quietly; what was read before it stands.
TEST(WalkAirRecords, FailedSeekEndsTheWalk)
{
    // The records lie at 0 (104 bytes), at 104 (8 + 184 bytes) and at 296.
    std::vector<uint8_t> file = BuildAirFile({{0x0320, RecordWithDouble(96, 64, 10.0)},
                                              {0x1101, PitchMomentRecord(1.0, 6861)},
                                              {0x0320, RecordWithDouble(96, 64, 20.0)}});
    struct Case {
        int64_t seekLimit;
        double trimLimit;
        double trimPitchMoment;
    };
    // Each limit refuses seeks past it. The 0x0320 field at 72 passes a limit of 104, but the
    // 0x1101 field, lying past 112, does not. A limit of 295 stops only the third header at 296.
    const Case cases[] = {
        {-1, kUntouched, kUntouched},       // not even byte 0
        {104, 10.0, kUntouched},            // the field of 0x1101 lies beyond
        {104 + 8 + 184 - 1, 10.0, 1.0},     // the third header cannot be reached
        {INT64_MAX, 20.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seekLimit);
        CountingSource counting;
        counting.memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
        counting.inner = MakeAirMemorySource(&counting.memory);
        counting.seekLimit = c.seekLimit;
        AirSource source = {&counting, CountingSeek, CountingRead};
        ModuleFields fields;
        AirFieldRequest requests[] = {
            {kAirTrimLimitKey, kAirFieldSize, &fields.trimLimit, 0},
            {kAirTrimPitchMomentKey, kAirFieldSize, &fields.trimPitchMoment, 0},
            {0, 0, nullptr, 0},
        };
        WalkAirRecords(source, requests);
        EXPECT_EQ(c.trimLimit, fields.trimLimit) << Describe(fields.trimLimit);
        EXPECT_EQ(c.trimPitchMoment, fields.trimPitchMoment) << Describe(fields.trimPitchMoment);
    }
}

TEST(WalkAirRecords, EmptyRequestListStillEnds)
{
    // The header after the record claims 0xFFFFFFF8 bytes, which in 32 bits points back at that
    // header itself at 104.
    std::vector<uint8_t> file = ConcatBytes({LimitRecordBytes(20.0), AirRecordHeader(0x0300, 0xFFFFFFF8)});
    CountingSource counting;
    counting.memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
    counting.inner = MakeAirMemorySource(&counting.memory);
    AirSource source = {&counting, CountingSeek, CountingRead};
    AirFieldRequest requests[] = {{0, 0, nullptr, 0}};
    // With no requests the walk still reads each header once and does not go round again.
    WalkAirRecords(source, requests);
    // Two 8-byte header reads, at 0 and at 104, and nothing else.
    EXPECT_EQ(2u, counting.reads);
    EXPECT_EQ(16u, counting.bytesRead);
}

// The first four bytes as a little-endian signed integer, less 4813, divided by 2048: 6861 gives
// 2048 / 2048 = 1.0.
TEST(ElevatorPitchMoment, FromRawTable)
{
    struct Case {
        uint8_t raw[8];
        double expected;
    };
    const Case cases[] = {
        {{0xCD, 0x12, 0, 0, 0, 0, 0, 0}, 0.0},                        // 4813
        {{0xCD, 0x1A, 0, 0, 0, 0, 0, 0}, 1.0},                        // 6861
        {{0xCD, 0x0A, 0, 0, 0, 0, 0, 0}, -1.0},                       // 2765
        {{0xCD, 0x12, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, 0.0},            // the last four bytes: unused
        {{0xCE, 0x12, 0, 0, 0, 0, 0, 0}, 1.0 / 2048.0},               // 4814
        {{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}, -4814.0 / 2048.0},     // -1
        {{0, 0, 0, 0x80, 0, 0, 0, 0}, (-2147483648.0 - 4813.0) / 2048.0},
    };
    for (const Case& c : cases) {
        // Exact equality holds because each expected value is an integer divided by a power of
        // two.
        double got = ElevatorPitchMomentFromRaw(c.raw);
        EXPECT_EQ(c.expected, got) << "raw " << static_cast<int>(c.raw[0]) << ","
                                   << static_cast<int>(c.raw[1]) << "," << static_cast<int>(c.raw[2])
                                   << "," << static_cast<int>(c.raw[3]) << " gave " << Describe(got);
    }
}

// The memory source behaves like a file: a position beyond the end can be sought, reads there
// deliver nothing, and a read near the end delivers what is left.
TEST(AirMemorySource, BehavesLikeAFile)
{
    const uint8_t bytes[5] = {1, 2, 3, 4, 5};
    AirMemory memory = {bytes, sizeof bytes, 0};
    AirSource source = MakeAirMemorySource(&memory);
    uint8_t out[8] = {0};
    // A negative position is refused, unlike a position past the end.
    EXPECT_FALSE(source.seek(source.context, -1));
    EXPECT_TRUE(source.seek(source.context, 3));
    // From position 3 only two bytes are left, so asking for eight delivers two.
    EXPECT_EQ(2u, source.read(source.context, out, 8));
    EXPECT_EQ(4, out[0]);
    EXPECT_EQ(5, out[1]);
    // The read moved the position to the end, so the next read delivers nothing.
    EXPECT_EQ(0u, source.read(source.context, out, 8));
    // INT32_MAX lies far beyond the five bytes yet is accepted, and a read there delivers nothing.
    EXPECT_TRUE(source.seek(source.context, INT32_MAX));
    EXPECT_EQ(0u, source.read(source.context, out, 8));
}
