// Native figures for the code that reads outside input: the ".air" walk over a realistic flight
// model and the INI value parsers.
#include <benchmark/benchmark.h>

#include "../../src/base/value_parse.h"
#include "../../src/aircraft/air_records.h"
#include "../../src/aircraft/air_keys.h"
#include "../../src/trim/trim_math.h"
#include "aircraft_file_writer.h"

namespace {

// A flight model of a few hundred records and tens of kilobytes, the wanted records among them.
std::vector<uint8_t> RealisticAirFile()
{
    return SampleAirFile(20.0, -0.85, 6861, 300);
}

void AirWalk(benchmark::State& state)
{
    std::vector<uint8_t> file = RealisticAirFile();
    for (auto _ : state) {
        double limit = 0, pitchMoment = 0, elevatorMoment = 0;
        AirFieldRequest requests[] = {{kAirTrimLimitKey, kAirFieldSize, &limit, 0},
                                      {kAirTrimPitchMomentKey, kAirFieldSize, &pitchMoment, 0},
                                      {kAirElevatorPitchMomentKey, kAirFieldSize, &elevatorMoment, 0},
                                      {0, 0, nullptr, 0}};
        AirMemory memory = {file.data(), static_cast<uint32_t>(file.size()), 0};
        WalkAirRecords(MakeAirMemorySource(&memory), requests);
        benchmark::DoNotOptimize(limit);
    }
    state.counters["records"] = 300 + 4;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(AirWalk);

void ParseDecimal(benchmark::State& state)
{
    const char* texts[] = {"20", "15.0", "0.349065850398", "1e3", "12.5 deg"};
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseDecimalValue(texts[i++ % 5]));
}
BENCHMARK(ParseDecimal);

void TrimCommandOfAHold(benchmark::State& state)
{
    double elevator = 0.01;
    for (auto _ : state) {
        elevator = -elevator;
        benchmark::DoNotOptimize(
            TrimCommand(HoldDeflection(elevator, 0.02, 0.05, 0.3490658503988659), 0.3490658503988659));
    }
}
BENCHMARK(TrimCommandOfAHold);

}  // namespace

BENCHMARK_MAIN();
