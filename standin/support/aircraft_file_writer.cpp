/*
 * Builds the bytes of binary flight-model files and the text of aircraft.cfg files for tests and
 * tools. BuildAirFile lays records out as a little-endian {id, length} header followed by the
 * data. The record helpers write a double or an integer at a fixed offset inside zero-filled data.
 * SampleAirFile and RealAirFile combine these into whole files of two shapes. ConcatBytes,
 * CutBytes and AirRecordHeader let a caller assemble files whose headers do not match their data.
 */
#include "aircraft_file_writer.h"

#include <stdio.h>
#include <string.h>

namespace {

// Writes the lowest byte first, so 0x1101 becomes 01 11 00 00.
void PutLittleEndian32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> BuildAirFile(const std::vector<AirRecordContent>& records, bool endMarker)
{
    // Each record takes 8 header bytes plus its data. One 96-byte record makes 104 bytes, or 112
    // with the end marker.
    std::vector<uint8_t> file;
    for (const AirRecordContent& record : records) {
        PutLittleEndian32(file, record.id);
        PutLittleEndian32(file, static_cast<uint32_t>(record.data.size()));
        file.insert(file.end(), record.data.begin(), record.data.end());
    }
    // The end marker is a header with id 0 and length 0, and no data after it.
    if (endMarker) {
        PutLittleEndian32(file, 0);
        PutLittleEndian32(file, 0);
    }
    return file;
}

void PutDouble(std::vector<uint8_t>& data, uint32_t offset, double value)
{
    // Grows the data with zero bytes when the value would run past its end, so an offset beyond
    // the given length still fits.
    if (data.size() < offset + 8)
        data.resize(offset + 8);
    memcpy(&data[offset], &value, 8);    // the files are little-endian, like the machines
}

void PutInt32(std::vector<uint8_t>& data, uint32_t offset, int32_t value)
{
    if (data.size() < offset + 8)
        data.resize(offset + 8);
    for (int i = 0; i < 4; ++i)
        data[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

std::vector<uint8_t> RecordWithDouble(uint32_t length, uint32_t offset, double value)
{
    // With (96, 64, x), bytes 0 to 63 and 72 to 95 stay zero.
    std::vector<uint8_t> data(length, 0);
    PutDouble(data, offset, value);
    return data;
}

std::vector<uint8_t> AirRecordHeader(uint32_t id, uint32_t length)
{
    std::vector<uint8_t> header;
    PutLittleEndian32(header, id);
    PutLittleEndian32(header, length);
    return header;
}

std::vector<uint8_t> PitchMomentRecord(double trimPitchMoment, int32_t elevatorPitchMomentRaw)
{
    // The double takes bytes 170 to 177 and the integer bytes 142 to 145, so the two do not
    // overlap and both fit in 184 bytes.
    std::vector<uint8_t> data(184, 0);
    PutDouble(data, 170, trimPitchMoment);
    PutInt32(data, 142, elevatorPitchMomentRaw);
    return data;
}

std::vector<uint8_t> ConcatBytes(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

std::vector<uint8_t> CutBytes(std::vector<uint8_t> bytes, size_t size)
{
    // Takes its own copy. A smaller size drops the tail; a larger one pads with zeros.
    bytes.resize(size);
    return bytes;
}

std::vector<uint8_t> SampleAirFile(double trimLimitDegrees, double trimPitchMoment,
                                   int32_t elevatorPitchMomentRaw, int fillerRecords)
{
    std::vector<AirRecordContent> records;
    // Filler ids count up from 0x0300, and the lengths cycle through 48, 64, 80, 96 and 112. For
    // example, filler 7 is id 0x0307, 80 bytes of 0x07.
    for (int i = 0; i < fillerRecords; ++i) {
        std::vector<uint8_t> filler(48 + 16 * (i % 5), static_cast<uint8_t>(i));
        records.push_back({static_cast<uint32_t>(0x0300 + i), filler});
    }
    records.push_back({0x0320, RecordWithDouble(96, 64, trimLimitDegrees)});
    records.push_back({0x1101, PitchMomentRecord(trimPitchMoment, elevatorPitchMomentRaw)});
    records.push_back({0x1204, std::vector<uint8_t>(64, 0x5A)});
    return BuildAirFile(records);
}

std::vector<uint8_t> RealAirFile(double trimLimitRadians, double trimPitchMoment,
                                 int32_t elevatorPitchMomentRaw)
{
    std::vector<uint8_t> pitchMoments = PitchMomentRecord(trimPitchMoment, elevatorPitchMomentRaw);
    // Padding from 184 to 217 bytes fills only bytes 184 on with 0x11, so the values already
    // written at 142 and 170 stay in place.
    pitchMoments.resize(217, 0x11);
    std::vector<AirRecordContent> records = {
        {0x0300, std::vector<uint8_t>(5, 0x30)},
        {0x1101, pitchMoments},
        {0x0a00, std::vector<uint8_t>(1, 0x0a)},
        {0x0412, std::vector<uint8_t>(7, 0x41)},
    };
    if (trimLimitRadians >= 0) {
        // A DR-1050's control limits: 25, 25, 25, 15 and 18 degrees, then the trim limit.
        std::vector<uint8_t> limits(140, 0);
        const double controls[] = {0.436332, 0.436332, 0.436332, 0.261799, 0.314159};
        // The five control limits go at offsets 24, 32, 40, 48 and 56, and the trim limit follows
        // them at 64.
        for (int i = 0; i < 5; ++i)
            PutDouble(limits, 24 + 8 * i, controls[i]);
        PutDouble(limits, 64, trimLimitRadians);
        records.push_back({0x0320, limits});
    }
    records.push_back({0x0151, std::vector<uint8_t>(11, 0x15)});
    records.push_back({0x0001, std::vector<uint8_t>(1, 0x01)});
    // No end marker, so the file ends with the last record's data.
    return BuildAirFile(records, false);
}

std::string SampleAircraftCfg(const std::string& title, double trimLimitDegrees,
                              double trimEffectiveness, const std::string& flightModel)
{
    // %g drops trailing zeros, so 1.0 is written as "1" and 12.5 as "12.5".
    char number[64];
    std::string cfg;
    // Every line ends in CRLF, and a blank line separates the sections.
    cfg += "[fltsim.0]\r\ntitle=" + title + "\r\n";
    if (!flightModel.empty())
        cfg += "sim=" + flightModel + "\r\n";
    cfg += "model=\r\ntexture=\r\n\r\n";
    cfg += "[General]\r\natc_type=SAMPLE\r\n\r\n";
    cfg += "[flight_tuning]\r\ncruise_lift_scalar=1.0\r\npitch_stability=1.0\r\n";
    snprintf(number, sizeof number, "%g", trimEffectiveness);
    cfg += std::string("elevator_trim_effectiveness=") + number + "\r\n\r\n";
    cfg += "[airplane_geometry]\r\nwing_area=174.0\r\nwing_span=36.0\r\n";
    if (trimLimitDegrees >= 0) {
        snprintf(number, sizeof number, "%g", trimLimitDegrees);
        cfg += std::string("elevator_trim_limit=") + number + "\r\n";
    }
    cfg += "elevator_up_limit=28.0\r\nelevator_down_limit=21.0\r\n";
    return cfg;
}
