// Writes the fuzzers' seed corpus: typical ".air" files made by the aircraft file builder (as
// inputs of air_records_fuzz: a leading byte for the extra requests, then the file) and typical
// INI values (value_parse_fuzz) and take-off trim sections with a question
// (takeoff_trim_section_fuzz).  usage: make_fuzz_seeds <folder>  -> <folder>/air, values, sections
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "aircraft_file_writer.h"

namespace {

// Returns true only when the file opens, every byte is written and the close succeeds; main adds
// the result to its count of seeds written, so a failure counts as zero.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file) {
        perror(path.c_str());
        return false;
    }
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close runs even after a short write, and its own failure also fails the seed, since
    // buffered bytes may only reach the disk on close.
    return fclose(file) == 0 && ok;
}

void PutLittle32(std::vector<uint8_t>& out, uint32_t value)
{
    // Appends the lowest byte first, so 0x0320003C becomes 3C 00 20 03, the order in which
    // air_records_fuzz reads keys and sizes.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// The fuzzer's input: the extra requests {key, size}, then the file.
std::vector<uint8_t> FuzzInput(const std::vector<uint8_t>& file,
                               const std::vector<std::pair<uint32_t, uint32_t>>& extra = {})
{
    std::vector<uint8_t> input;
    // The fuzzer keeps only the low two bits of this byte, so at most three extra requests can be
    // given this way.
    input.push_back(static_cast<uint8_t>(extra.size()));
    for (const auto& request : extra) {
        PutLittle32(input, request.first);
        PutLittle32(input, request.second);
    }
    input.insert(input.end(), file.begin(), file.end());
    return input;
}

std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t size)
{
    // A copy shorter than the size asked for is returned whole.
    if (bytes.size() > size)
        bytes.resize(size);
    return bytes;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: make_fuzz_seeds <folder>\n");
        return 2;
    }
    std::string root = argv[1];
    // Results are ignored, so an existing folder is fine; a folder that cannot be made shows up as
    // failed writes and a nonzero exit.
    mkdir(root.c_str(), 0755);
    mkdir((root + "/air").c_str(), 0755);
    mkdir((root + "/values").c_str(), 0755);
    mkdir((root + "/sections").c_str(), 0755);

    // A record of 184 zero bytes with a few values set through PutDouble and PutInt32, used below
    // as the middle record between two records with the same id.
    std::vector<uint8_t> pitch(184, 0);
    PutDouble(pitch, 170, -0.85);
    PutInt32(pitch, 142, 6861);
    std::vector<uint8_t> sample = SampleAirFile(20.0);
    // Besides typical files, the seeds repeat a record id, use id 0, pass false to BuildAirFile,
    // cut a file in half and add extra requests; by the fuzzer's model, key 0x0320003C asks for 12
    // bytes at offset 60 of record 0x0320.
    const std::vector<std::vector<uint8_t>> air = {
        FuzzInput(sample),
        FuzzInput(SampleAirFile(15.0, 2.5, 4813, 0)),
        FuzzInput(SampleAirFile(-20.0, 0.0, 2765, 3)),
        FuzzInput(BuildAirFile({{0x0320, RecordWithDouble(96, 64, 10.0)},
                                {0x1101, pitch},
                                {0x0320, RecordWithDouble(72, 64, 20.0)}})),
        FuzzInput(BuildAirFile({{0x0000, RecordWithDouble(96, 64, 20.0)}})),
        FuzzInput(BuildAirFile({{0x00010320, RecordWithDouble(96, 64, 30.0)},
                                {0x0320, RecordWithDouble(68, 0, 1.0)}}, false)),
        FuzzInput(Truncated(sample, sample.size() / 2)),
        FuzzInput(sample, {{0x11010000, 16}, {0x12040020, 4}, {0x0320003C, 12}}),
        FuzzInput(BuildAirFile({{0x0300, std::vector<uint8_t>(8, 0xFF)}}, false)),
    };
    int written = 0;
    for (size_t i = 0; i < air.size(); ++i) {
        char name[64];
        // Names run seed-00, seed-01 and so on, so the files sort in list order.
        snprintf(name, sizeof name, "/air/seed-%02zu", i);
        written += WriteFile(root + name, air[i]);
    }
    // The values cover signs, hexadecimal digits, trailing text and ';' comments, out-of-range and
    // subnormal exponents, and digit strings longer than a double can hold exactly.
    const char* values[] = {"20",   "15",     "0",       "-0",     "0.0",     "1e3",
                            "12.5 and more",  "  -7.25e-2",        "0102",    "0x1A",
                            "FFFF", "-1",     "ffffffffff",        "1e999",   "4.9e-324",
                            ".5",   "5.",     "+.e3",    "17976931348e298",  "000000000000001",
                            "1 ; on",          "1;on",    "  0x0102   ;; the trim button",
                            "none",            "Off ; no button",    "0x7f",    "0080",
                            "-1.2500",         "+2.5",    "25.5",    "  -2147483648  ",
                            "0.25000000000000000000001",
                            "9007199254740993.00000000000000000001",
                            "1.00000000000000011102230246251565404236316680908203125e0",
                            "2.4703282292062327208828439643411068618252990130716238221279284e-324"};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        char name[64];
        snprintf(name, sizeof name, "/values/seed-%02zu", i);
        written += WriteFile(root + name,
                             std::vector<uint8_t>(values[i], values[i] + strlen(values[i])));
    }
    // A section seed: the answer's kind, the lengths of the flight model and title asked for, the
    // two texts, then the section's lines, each terminated, and the empty line at the end.
    struct SectionSeed {
        uint8_t answerKind;
        std::string flightModel, title;
        std::vector<std::string> lines;
    };
    // The answer kinds 0, 1 and 2 pick the fuzzer's three answers: up to the double terminator, a
    // full buffer, and 2 × 37 = 74.
    const std::vector<SectionSeed> sections = {
        {0, "aircraft\\c172\\c172", "Cessna Skyhawk",
         {"FlightModel1=aircraft\\c172\\c172", "Aircraft1=Cessna Skyhawk", "Trim1=1.2500",
          "FlightModel2=aircraft\\c172\\c172_float", "Aircraft2=Cessna Floats", "Trim2=-0.5000"}},
        {0, "AIRCRAFT/C172/C172_FLOAT", "x",
         {"flightmodel2=\"aircraft\\c172\\c172_float\"", "TRIM2 = 2.0 ; nose up", "Trim02=1"}},
        {0, "fm", "Old Title", {"Aircraft1=Old Title", "Trim1=3.0000", "Aircraft3=Old Title", "Trim3=1"}},
        {1, "b", "t", {"FlightModel1=a", "Trim1=1.0", "FlightModel2=b", "Trim2=2.2500"}},
        {2, "", "Glider", {"FlightModel1=g", "Aircraft1=' Glider '", "Aircraft2=Glider", "Trim2=0.5"}},
    };
    for (size_t i = 0; i < sections.size(); ++i) {
        const SectionSeed& seed = sections[i];
        // The lengths are stored in single bytes and the fuzzer takes them modulo 64, so each text
        // must stay under 64 characters; "aircraft\\c172\\c172" is 18.
        std::vector<uint8_t> input = {seed.answerKind, static_cast<uint8_t>(seed.flightModel.size()),
                                      static_cast<uint8_t>(seed.title.size())};
        input.insert(input.end(), seed.flightModel.begin(), seed.flightModel.end());
        input.insert(input.end(), seed.title.begin(), seed.title.end());
        for (const std::string& line : seed.lines) {
            input.insert(input.end(), line.begin(), line.end());
            // Each line ends in a zero byte, like the lines of a profile section.
            input.push_back(0);
        }
        // This second zero after the last line forms the double terminator that answer kind 0
        // searches for.
        input.push_back(0);
        char name[64];
        snprintf(name, sizeof name, "/sections/seed-%02zu", i);
        written += WriteFile(root + name, input);
    }
    printf("%d seeds in %s\n", written, root.c_str());
    // The exit status is 0 only when every seed of all three kinds was written, and 1 otherwise.
    return written == static_cast<int>(air.size() + sizeof values / sizeof values[0] +
                                       sections.size())
               ? 0
               : 1;
}
