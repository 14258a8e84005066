// After InitModule the module allocates nothing. A long mixed run (long_run.h: 1,000,000 window
// messages with 100,000 ticks, trim button holds, taken-over trim keys, wheel turns, menu
// commands and captures, paints, 1,000 aircraft loads of valid and corrupt files, joystick
// faults) must make no call at all of the module's own allocation functions: every allocating
// function the module imports (msvcrt's malloc family, KERNEL32's heap, local, global and virtual
// memory) is redirected to a counting thunk (standin::CountModuleImport) for the run. And the
// process heaps, walked before and after with the host's own recording off, must hold no more
// than before: what the platform allocates for the module's calls (profile reads, menu texts) is
// given back.
//
// VARIMOND_NO_HEAP_MESSAGES sets the number of messages (ticks a tenth of them); 1,000,000 when
// it is not set.
#include <windows.h>

#include <stdlib.h>

#include "fixture.h"
#include "import_patch.h"
#include "long_run.h"

namespace {


int64_t MessagesFromEnvironment()
{
    const char* text = getenv("VARIMOND_NO_HEAP_MESSAGES");
    long long value = text ? atoll(text) : 0;
    return value > 0 ? value : 1000000;
}

std::string Describe(const LongRunCounts& c)
{
    char text[400];
    snprintf(text, sizeof text,
             "%lld messages (%lld ticks, %lld with the trim button held, %lld paints, %lld wheel "
             "messages), %lld trim keys, %lld menu commands (%lld captures), %d aircraft loads, "
             "%d joystick fault stretches",
             static_cast<long long>(c.messages), static_cast<long long>(c.ticks),
             static_cast<long long>(c.holdTicks), static_cast<long long>(c.paints),
             static_cast<long long>(c.wheelMessages), static_cast<long long>(c.keyEvents),
             static_cast<long long>(c.menuCommands), static_cast<long long>(c.captures),
             c.aircraftLoads, c.joystickFaultStretches);
    return text;
}

class NoHeapTest : public LongRunTest {};

}  // namespace

TEST_F(NoHeapTest, LongMixedRunAllocatesNothing)
{
    StartForLongRun();
    HMODULE module = standin::ModuleHandle();

    LongRunPlan plan;
    plan.messages = MessagesFromEnvironment();
    plan.ticks = plan.messages / 10;
    plan.aircraftLoads = static_cast<int>(plan.messages / 1000);
    plan.joystickFaults = true;
    plan.checkpoints = 0;

    // A warm-up run first: the first paint creates the menu entries, the first reads acquire the
    // joysticks, the platform fills its caches (profile files, menu texts).
    LongRunPlan warmUp = plan;
    warmUp.messages = 20000;
    warmUp.ticks = 2000;
    warmUp.aircraftLoads = 2 * LongRunAircraftKinds();
    LongRunCounts warmUpCounts;
    RunLongRun(warmUp, warmUpCounts);

    // Every allocating function the module imports goes through a counter from here on.
    standin::CountedImport* counted[kAllocatorCount];
    std::string imported;
    imported.reserve(400);
    for (size_t i = 0; i < kAllocatorCount; ++i) {
        counted[i] = standin::CountModuleImport(module, kAllocators[i].dll, kAllocators[i].name);
        if (counted[i])
            imported += std::string(imported.empty() ? "" : ", ") + kAllocators[i].name;
    }
    // The module's start-up and its C runtime use these: the counters must sit in its table.
    EXPECT_NE(std::string::npos, imported.find("malloc")) << "redirected: " << imported;
    EXPECT_NE(std::string::npos, imported.find("HeapAlloc")) << "redirected: " << imported;

    std::string settingsPath = SimPath("modules\\varimond.ini");
    SettleProfileCache(settingsPath.c_str());
    HeapUse before = MeasureProcessHeaps();
    LongRunCounts counts;
    counts.adjustTrimIncrements = warmUpCounts.adjustTrimIncrements;
    counts.trimWithMouseWheel = warmUpCounts.trimWithMouseWheel;
    uint64_t eventsBefore = standin::Recorded().eventCount;
    RunLongRun(plan, counts);
    uint64_t events = standin::Recorded().eventCount - eventsBefore;
    SettleProfileCache(settingsPath.c_str());
    HeapUse after = MeasureProcessHeaps();

    // The counters were in place for the whole run: the table still holds them.
    for (size_t i = 0; i < kAllocatorCount; ++i) {
        if (!counted[i])
            continue;
        EXPECT_EQ(counted[i]->thunk, standin::PatchModuleImport(module, kAllocators[i].dll,
                                                                kAllocators[i].name, counted[i]->real))
            << kAllocators[i].name << " was redirected elsewhere during the run";
    }

    std::string run = Describe(counts);
    printf("[ no heap  ] %s\n", run.c_str());
    printf("[ no heap  ] redirected imports: %s\n", imported.c_str());
    printf("[ no heap  ] process heaps (%d): %llu bytes in %llu blocks before, %llu bytes in %llu "
           "blocks after\n",
           after.heaps, static_cast<unsigned long long>(before.bytes),
           static_cast<unsigned long long>(before.blocks),
           static_cast<unsigned long long>(after.bytes),
           static_cast<unsigned long long>(after.blocks));
    for (size_t i = 0; i < kAllocatorCount; ++i) {
        if (counted[i]) {
            EXPECT_EQ(0, counted[i]->calls)
                << kAllocators[i].name << " called by the module"
                << (kAllocators[i].givesBack ? " (nothing to give back)" : "") << " during: " << run;
        }
    }
    // The module was at work all along: holds and trim keys sent events to the host.
    EXPECT_GT(events, static_cast<uint64_t>(counts.holdTicks / 2)) << run;
    printf("[ no heap  ] %llu trim events sent to the host\n", static_cast<unsigned long long>(events));
    EXPECT_EQ(plan.messages, counts.messages);
    EXPECT_EQ(plan.ticks, counts.ticks);
    EXPECT_LE(after.bytes, before.bytes) << "the process heaps grew by "
                                         << (after.bytes - before.bytes) << " bytes during: " << run;
    EXPECT_LE(after.blocks, before.blocks) << "the process heaps hold "
                                           << (after.blocks - before.blocks) << " more blocks";

    ExpectTheModuleStillTrims(counts);
}
