// After InitModule the module allocates nothing. A long mixed run (long_run.h: 1,000,000 window
// messages with 100,000 ticks, trim button holds, taken-over trim keys, wheel turns, menu
// commands and captures, paints, 1,000 aircraft loads of valid and corrupt files, joystick
// faults) must make no call at all of the module's own allocation functions: every allocating
// function the module imports (msvcrt's malloc family, KERNEL32's heap, local, global and virtual
// memory) is redirected to a counter for the run. And the process heaps, walked before and after
// with the host's own recording off, must hold no more than before: what the platform allocates
// for the module's calls (profile reads, menu texts) is given back.
//
// VARIMOND_NO_HEAP_MESSAGES sets the number of messages (ticks a tenth of them); 1,000,000 when
// it is not set.
#include <windows.h>

#include <stdlib.h>

#include "fixture.h"
#include "import_patch.h"
#include "long_run.h"

namespace {

enum AllocationCall {
    CallMalloc, CallCalloc, CallRealloc, CallStrdup, CallHeapAlloc, CallHeapReAlloc,
    CallHeapCreate, CallLocalAlloc, CallLocalReAlloc, CallGlobalAlloc, CallGlobalReAlloc,
    CallVirtualAlloc,
    // giving back
    CallFree, CallHeapFree, CallLocalFree, CallGlobalFree, CallVirtualFree,
    AllocationCallCount
};
constexpr int kFirstRelease = CallFree;

int64_t calls[AllocationCallCount];
void* real[AllocationCallCount];

template <typename F>
F Real(AllocationCall call) { return reinterpret_cast<F>(real[call]); }

void* __cdecl CountMalloc(size_t size)
{
    ++calls[CallMalloc];
    return Real<void*(__cdecl*)(size_t)>(CallMalloc)(size);
}
void* __cdecl CountCalloc(size_t count, size_t size)
{
    ++calls[CallCalloc];
    return Real<void*(__cdecl*)(size_t, size_t)>(CallCalloc)(count, size);
}
void* __cdecl CountRealloc(void* block, size_t size)
{
    ++calls[CallRealloc];
    return Real<void*(__cdecl*)(void*, size_t)>(CallRealloc)(block, size);
}
char* __cdecl CountStrdup(const char* text)
{
    ++calls[CallStrdup];
    return Real<char*(__cdecl*)(const char*)>(CallStrdup)(text);
}
void __cdecl CountFree(void* block)
{
    ++calls[CallFree];
    Real<void(__cdecl*)(void*)>(CallFree)(block);
}
LPVOID WINAPI CountHeapAlloc(HANDLE heap, DWORD flags, SIZE_T size)
{
    ++calls[CallHeapAlloc];
    return Real<LPVOID(WINAPI*)(HANDLE, DWORD, SIZE_T)>(CallHeapAlloc)(heap, flags, size);
}
LPVOID WINAPI CountHeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T size)
{
    ++calls[CallHeapReAlloc];
    return Real<LPVOID(WINAPI*)(HANDLE, DWORD, LPVOID, SIZE_T)>(CallHeapReAlloc)(heap, flags, block, size);
}
HANDLE WINAPI CountHeapCreate(DWORD flags, SIZE_T initial, SIZE_T maximum)
{
    ++calls[CallHeapCreate];
    return Real<HANDLE(WINAPI*)(DWORD, SIZE_T, SIZE_T)>(CallHeapCreate)(flags, initial, maximum);
}
BOOL WINAPI CountHeapFree(HANDLE heap, DWORD flags, LPVOID block)
{
    ++calls[CallHeapFree];
    return Real<BOOL(WINAPI*)(HANDLE, DWORD, LPVOID)>(CallHeapFree)(heap, flags, block);
}
HLOCAL WINAPI CountLocalAlloc(UINT flags, SIZE_T size)
{
    ++calls[CallLocalAlloc];
    return Real<HLOCAL(WINAPI*)(UINT, SIZE_T)>(CallLocalAlloc)(flags, size);
}
HLOCAL WINAPI CountLocalReAlloc(HLOCAL block, SIZE_T size, UINT flags)
{
    ++calls[CallLocalReAlloc];
    return Real<HLOCAL(WINAPI*)(HLOCAL, SIZE_T, UINT)>(CallLocalReAlloc)(block, size, flags);
}
HLOCAL WINAPI CountLocalFree(HLOCAL block)
{
    ++calls[CallLocalFree];
    return Real<HLOCAL(WINAPI*)(HLOCAL)>(CallLocalFree)(block);
}
HGLOBAL WINAPI CountGlobalAlloc(UINT flags, SIZE_T size)
{
    ++calls[CallGlobalAlloc];
    return Real<HGLOBAL(WINAPI*)(UINT, SIZE_T)>(CallGlobalAlloc)(flags, size);
}
HGLOBAL WINAPI CountGlobalReAlloc(HGLOBAL block, SIZE_T size, UINT flags)
{
    ++calls[CallGlobalReAlloc];
    return Real<HGLOBAL(WINAPI*)(HGLOBAL, SIZE_T, UINT)>(CallGlobalReAlloc)(block, size, flags);
}
HGLOBAL WINAPI CountGlobalFree(HGLOBAL block)
{
    ++calls[CallGlobalFree];
    return Real<HGLOBAL(WINAPI*)(HGLOBAL)>(CallGlobalFree)(block);
}
LPVOID WINAPI CountVirtualAlloc(LPVOID address, SIZE_T size, DWORD type, DWORD protection)
{
    ++calls[CallVirtualAlloc];
    return Real<LPVOID(WINAPI*)(LPVOID, SIZE_T, DWORD, DWORD)>(CallVirtualAlloc)(address, size, type, protection);
}
BOOL WINAPI CountVirtualFree(LPVOID address, SIZE_T size, DWORD type)
{
    ++calls[CallVirtualFree];
    return Real<BOOL(WINAPI*)(LPVOID, SIZE_T, DWORD)>(CallVirtualFree)(address, size, type);
}

struct Redirect {
    AllocationCall call;
    const char* dll;
    const char* name;
    void* counter;
};

const Redirect kRedirects[] = {
    {CallMalloc, "msvcrt.dll", "malloc", reinterpret_cast<void*>(CountMalloc)},
    {CallCalloc, "msvcrt.dll", "calloc", reinterpret_cast<void*>(CountCalloc)},
    {CallRealloc, "msvcrt.dll", "realloc", reinterpret_cast<void*>(CountRealloc)},
    {CallStrdup, "msvcrt.dll", "_strdup", reinterpret_cast<void*>(CountStrdup)},
    {CallFree, "msvcrt.dll", "free", reinterpret_cast<void*>(CountFree)},
    {CallHeapAlloc, "KERNEL32.dll", "HeapAlloc", reinterpret_cast<void*>(CountHeapAlloc)},
    {CallHeapReAlloc, "KERNEL32.dll", "HeapReAlloc", reinterpret_cast<void*>(CountHeapReAlloc)},
    {CallHeapCreate, "KERNEL32.dll", "HeapCreate", reinterpret_cast<void*>(CountHeapCreate)},
    {CallHeapFree, "KERNEL32.dll", "HeapFree", reinterpret_cast<void*>(CountHeapFree)},
    {CallLocalAlloc, "KERNEL32.dll", "LocalAlloc", reinterpret_cast<void*>(CountLocalAlloc)},
    {CallLocalReAlloc, "KERNEL32.dll", "LocalReAlloc", reinterpret_cast<void*>(CountLocalReAlloc)},
    {CallLocalFree, "KERNEL32.dll", "LocalFree", reinterpret_cast<void*>(CountLocalFree)},
    {CallGlobalAlloc, "KERNEL32.dll", "GlobalAlloc", reinterpret_cast<void*>(CountGlobalAlloc)},
    {CallGlobalReAlloc, "KERNEL32.dll", "GlobalReAlloc", reinterpret_cast<void*>(CountGlobalReAlloc)},
    {CallGlobalFree, "KERNEL32.dll", "GlobalFree", reinterpret_cast<void*>(CountGlobalFree)},
    {CallVirtualAlloc, "KERNEL32.dll", "VirtualAlloc", reinterpret_cast<void*>(CountVirtualAlloc)},
    {CallVirtualFree, "KERNEL32.dll", "VirtualFree", reinterpret_cast<void*>(CountVirtualFree)},
};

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
    std::string imported;
    imported.reserve(400);
    for (const Redirect& r : kRedirects) {
        calls[r.call] = 0;
        void* original = standin::PatchModuleImport(module, r.dll, r.name, r.counter);
        real[r.call] = original;
        if (original)
            imported += std::string(imported.empty() ? "" : ", ") + r.name;
    }
    // The module's start-up and its C runtime use these: the counters must sit in its table.
    EXPECT_NE(nullptr, real[CallMalloc]) << "redirected: " << imported;
    EXPECT_NE(nullptr, real[CallHeapAlloc]) << "redirected: " << imported;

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
    for (const Redirect& r : kRedirects) {
        if (!real[r.call])
            continue;
        EXPECT_EQ(r.counter, standin::PatchModuleImport(module, r.dll, r.name, real[r.call]))
            << r.name << " was redirected elsewhere during the run";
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
    for (const Redirect& r : kRedirects) {
        if (r.call < kFirstRelease)
            EXPECT_EQ(0, calls[r.call]) << r.name << " called by the module during: " << run;
        else
            EXPECT_EQ(0, calls[r.call]) << r.name << " called by the module (nothing to give "
                                                     "back) during: " << run;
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

    // The module is still at work: one trim key step with the 20 degree aircraft.
    standin::SetRecording(true);
    standin::LoadAircraft("aircraft\\valid", "aircraft\\valid\\valid", "Valid 20 deg",
                          20.0 * 3.141592653589793 / 180.0);
    if (!counts.adjustTrimIncrements)
        standin::Send(WM_COMMAND, 44446, 0);
    standin::Send(WM_KEYDOWN, VK_ESCAPE, 0);    // a capture still running ends
    standin::Tick(2);                           // so does a hold
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::ClearRecords();
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp));
    standin::Tick();
    ASSERT_EQ(1u, standin::Recorded().events.size());
    EXPECT_EQ(EventTrimSet, standin::Recorded().events[0].event);
    EXPECT_EQ(204, standin::Recorded().events[0].value);
}
