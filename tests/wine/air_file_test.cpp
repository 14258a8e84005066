// The module's reading of ".air" files (ReadAirRecords, the module's own code built into this
// program) goes through one fixed 16 KB buffer. For files built around the buffer's edges it must
// give exactly what the walk over the same bytes in memory gives (that walk is checked against a
// plain model of the format by the fuzzer), and it must read the file in blocks, not per record.
#include <windows.h>

#include <string.h>

#include "../../src/aircraft/air_records.h"
#include "../../src/aircraft/air_keys.h"
#include "../../src/aircraft/aircraft_files.h"
#include "aircraft_file_writer.h"
#include "fixture.h"
#include "import_patch.h"

namespace {

constexpr uint32_t kBuffer = 16384;    // the module's read buffer

struct Outcome {
    double limit = 111.0;    // values no request writes, so an untouched destination shows
    double pitchMoment = 222.0;
    double elevatorMoment = 333.0;
    uint32_t timesRead[3] = {};
};

bool operator==(const Outcome& a, const Outcome& b)
{
    return memcmp(&a.limit, &b.limit, 8) == 0 && memcmp(&a.pitchMoment, &b.pitchMoment, 8) == 0 &&
           memcmp(&a.elevatorMoment, &b.elevatorMoment, 8) == 0 &&
           memcmp(a.timesRead, b.timesRead, sizeof a.timesRead) == 0;
}

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << "{limit " << o.limit << " x" << o.timesRead[0] << ", pitch moment "
               << o.pitchMoment << " x" << o.timesRead[1] << ", elevator moment "
               << o.elevatorMoment << " x" << o.timesRead[2] << "}";
}

// The module's request list.
template <typename Read>
Outcome Walk(Read read)
{
    Outcome o;
    AirFieldRequest requests[] = {{kAirTrimLimitKey, kAirFieldSize, &o.limit, 0},
                                  {kAirTrimPitchMomentKey, kAirFieldSize, &o.pitchMoment, 0},
                                  {kAirElevatorPitchMomentKey, kAirFieldSize, &o.elevatorMoment, 0},
                                  {0, 0, nullptr, 0}};
    read(requests);
    for (int i = 0; i < 3; ++i)
        o.timesRead[i] = requests[i].timesRead;
    return o;
}

Outcome FromMemory(const std::vector<uint8_t>& bytes)
{
    return Walk([&](AirFieldRequest* requests) {
        AirMemory memory = {bytes.data(), static_cast<uint32_t>(bytes.size()), 0};
        WalkAirRecords(MakeAirMemorySource(&memory), requests);
    });
}

// A record of other data that fills the file from `at` up to exactly `to` (header included).
void FillTo(std::vector<AirRecordContent>& records, uint32_t& at, uint32_t to)
{
    // Several fillers, like a real flight model; each at least a header.
    while (to - at > 4096 + 8) {
        records.push_back({0x0500 + static_cast<uint32_t>(records.size()),
                           std::vector<uint8_t>(4096, static_cast<uint8_t>(records.size()))});
        at += 4096 + 8;
    }
    records.push_back({0x0400, std::vector<uint8_t>(to - at - 8, 0xEE)});
    at = to;
}

AirRecordContent Limit(double degrees) { return {0x0320, RecordWithDouble(96, 64, degrees)}; }

AirRecordContent PitchRecord(double trimPitchMoment, int32_t raw)
{
    std::vector<uint8_t> data(184, 0);
    PutDouble(data, 170, trimPitchMoment);
    PutInt32(data, 142, raw);
    return {0x1101, data};
}

// The wanted records, the first of them starting at `start`.
std::vector<uint8_t> WantedAt(uint32_t start, double limit = 20.0)
{
    std::vector<AirRecordContent> records;
    uint32_t at = 0;
    FillTo(records, at, start);
    records.push_back(Limit(limit));
    records.push_back(PitchRecord(-0.85, 6861));
    return BuildAirFile(records);
}

std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t length)
{
    bytes.resize(length);
    return bytes;
}

struct AirCase {
    const char* name;
    std::vector<uint8_t> bytes;
};

std::vector<AirCase> Cases()
{
    std::vector<AirCase> cases;
    cases.push_back({"sample flight model", SampleAirFile(20.0, -0.85, 6861, 300)});
    cases.push_back({"limit header across the buffer's edge", WantedAt(kBuffer - 4)});
    cases.push_back({"limit header right at the edge", WantedAt(kBuffer)});
    // The limit's field lies at header + 8 + 64.
    cases.push_back({"limit field across the edge", WantedAt(kBuffer - 72 - 4)});
    cases.push_back({"limit field ending at the edge", WantedAt(kBuffer - 72 - 8)});
    cases.push_back({"wanted records after six buffers", WantedAt(6 * kBuffer + 1000)});
    {
        std::vector<AirRecordContent> records = {Limit(10.0)};
        uint32_t at = 8 + 96;
        FillTo(records, at, kBuffer + 500);
        records.push_back(Limit(15.0));
        cases.push_back({"limit in two buffers: the later wins", BuildAirFile(records)});
    }
    {
        // The file ends inside the limit record, just past the buffer's edge: field not there.
        std::vector<uint8_t> bytes = WantedAt(kBuffer - 20);
        cases.push_back({"file cut inside the limit record at the edge", Cut(bytes, kBuffer + 30)});
        cases.push_back({"file cut inside a header at the edge", Cut(bytes, kBuffer - 20 + 5)});
        cases.push_back({"file cut right at the edge", Cut(bytes, kBuffer)});
    }
    {
        // A length that carries the next header far beyond the end of the file.
        std::vector<uint8_t> bytes = WantedAt(kBuffer + 100);
        uint32_t huge = 0x7FFF0000;
        memcpy(&bytes[4], &huge, 4);
        cases.push_back({"first length jumps far beyond the file", bytes});
    }
    {
        std::vector<AirRecordContent> records;
        uint32_t at = 0;
        FillTo(records, at, kBuffer - 8);
        cases.push_back({"end marker in the buffer's last 8 bytes", BuildAirFile(records)});
    }
    cases.push_back({"empty file", {}});
    cases.push_back({"seven bytes", std::vector<uint8_t>(7, 0x20)});
    return cases;
}

}  // namespace

TEST_F(ModuleTest, AirFileReadsMatchTheWalkOverMemory)
{
    // This program's own import of ReadFile is the one the module code built into it uses.
    HMODULE self = GetModuleHandleA(nullptr);
    standin::CountedImport* readFile = standin::CountModuleImport(self, "KERNEL32.dll", "ReadFile");
    ASSERT_NE(nullptr, readFile);

    for (const AirCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        std::string path = SimPath("plane.air");
        ASSERT_TRUE(standin::WriteFileText(path.c_str(), std::string(c.bytes.begin(), c.bytes.end())));
        readFile->calls = 0;
        bool opened = false;
        Outcome fromFile = Walk([&](AirFieldRequest* requests) {
            opened = ReadAirRecords(path.c_str(), requests);
        });
        EXPECT_TRUE(opened);
        EXPECT_EQ(FromMemory(c.bytes), fromFile) << c.bytes.size() << " bytes";
        // Read in blocks: never a read per record.
        size_t blocks = c.bytes.size() / kBuffer + 2;
        EXPECT_LE(static_cast<size_t>(readFile->calls), blocks)
            << readFile->calls << " reads for " << c.bytes.size() << " bytes";
    }
    // The cases do reach the interesting outcomes, not only untouched destinations.
    EXPECT_EQ(20.0, FromMemory(WantedAt(kBuffer - 4)).limit);
    EXPECT_EQ(15.0, FromMemory(Cases()[6].bytes).limit);
    EXPECT_EQ(111.0, FromMemory(Cut(WantedAt(kBuffer - 20), kBuffer + 30)).limit);
    standin::PatchModuleImport(self, "KERNEL32.dll", "ReadFile", readFile->real);
}

// A file that cannot be opened is the one failure ReadAirRecords reports.
TEST_F(ModuleTest, AirFileThatCannotBeOpenedIsReported)
{
    Outcome untouched;
    struct Case {
        const char* name;
        std::string path;
    } cases[] = {{"missing", SimPath("none.air")},
                 {"a folder", SimPath("aircraft")},
                 {"empty path", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = true;
        Outcome o = Walk([&](AirFieldRequest* requests) { opened = ReadAirRecords(c.path.c_str(), requests); });
        EXPECT_FALSE(opened);
        EXPECT_EQ(untouched, o);
    }
}
