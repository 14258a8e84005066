// Writes aircraft files the way the simulator's aircraft carry them, the other side of the module's
// reader (src/aircraft/aircraft_files.h): the bytes of the binary flight-model file (".air", a
// sequence of {id, length, data} records) and the text of "aircraft.cfg". Used by the stand-in
// host's make-aircraft command, the tests, the fuzzers' seed corpus and the benchmarks. Needs no
// Win32.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// What one record of a .air file holds: its id and its data (its header's length is the data's).
struct AirRecordContent {
    uint32_t id;
    std::vector<uint8_t> data;
};

// The records one after another, each as header {id, data length} and its data; a final record
// with id 0 ends the sequence when endMarker is set.
std::vector<uint8_t> BuildAirFile(const std::vector<AirRecordContent>& records, bool endMarker = true);

// Record data of the given length, zero-filled, with a value put at an offset.
std::vector<uint8_t> RecordWithDouble(uint32_t length, uint32_t offset, double value);
void PutDouble(std::vector<uint8_t>& data, uint32_t offset, double value);
void PutInt32(std::vector<uint8_t>& data, uint32_t offset, int32_t value);

// A record header on its own, {id, length}, for files that lie about their records.
std::vector<uint8_t> AirRecordHeader(uint32_t id, uint32_t length);
// Record 0x1101's data: the trim pitch moment at 170, the raw elevator pitch moment at 142.
std::vector<uint8_t> PitchMomentRecord(double trimPitchMoment, int32_t elevatorPitchMomentRaw);
std::vector<uint8_t> ConcatBytes(std::initializer_list<std::vector<uint8_t>> parts);
std::vector<uint8_t> CutBytes(std::vector<uint8_t> bytes, size_t size);

// A typical aircraft's flight model: filler records, 0x0320 with the trim limit (degrees) at 64,
// 0x1101 with the trim pitch moment at 170 and the elevator pitch moment's raw integer at 142.
std::vector<uint8_t> SampleAirFile(double trimLimitDegrees, double trimPitchMoment = -0.85,
                                   int32_t elevatorPitchMomentRaw = 6861, int fillerRecords = 12);

// A flight model shaped like the simulator's own aircraft files, unlike the sample: the first
// record is not 0x0001, the records are not sorted, several have odd lengths (1, 5, 7, 11 and
// 217 bytes, so the fields after them lie unaligned), and the file ends with the last record's
// data, without a terminating record. Record 0x0320 is 140 bytes and holds, at 24 to 64, the
// elevator up and down, aileron up and down, rudder and elevator trim limits in radians (a
// negative trimLimitRadians leaves the record out); record 0x1101 (217 bytes) the pitch moments.
std::vector<uint8_t> RealAirFile(double trimLimitRadians, double trimPitchMoment = -0.85,
                                 int32_t elevatorPitchMomentRaw = 6861);

// An "aircraft.cfg" with the usual sections; a negative trimLimitDegrees leaves the key out.
// flightModel is the sim= key of [fltsim.0], the name of the .air file without ".air"; empty
// leaves the key out (the simulator then takes the one .air file of the folder).
std::string SampleAircraftCfg(const std::string& title, double trimLimitDegrees,
                              double trimEffectiveness = 1.0, const std::string& flightModel = "");
