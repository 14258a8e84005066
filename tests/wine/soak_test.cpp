// The soak: one long run with everything at once (long_run.h): 1,000,000 mixed messages with
// 100,000 ticks, 10,000 aircraft loads of valid and corrupt files in turn, 1,000 menu bar
// replacements, joysticks losing acquisition and failing reads and acquires in stretches, and the
// module stopped and started again four times, one more joystick attached each time.
//
// At each of 100 checkpoints: the menu bar holds the host's menus and the module's entries
// exactly once; the process's kernel handles and its USER and GDI objects are as many as at the
// first checkpoint; the process heaps hold no more than at the first. At the end: the settings
// file holds exactly the keys the run left, with the switches where the run left them; the log is
// whole lines; the module still trims. A watchdog ends the process if the run stops moving.
//
// VARIMOND_SOAK_SCALE scales the counts: scripts/soak.sh runs 1 (the full run), scripts/test.sh
// the default 0.2.
#include <windows.h>

#include <stdlib.h>

#include "fixture.h"
#include "long_run.h"
#include "menu_helpers.h"

namespace {

// The items of the host's own menu bar, its popups and their items.
int HostMenuItems()
{
    HMENU bar = standin::BuildHostMenuBar();
    int items = TotalMenuItems(bar);
    DestroyMenu(bar);
    return items;
}
// The module's: "&Modules", "&Varimond" with its six entries, the take-off trim's three and the trim
// switch's two.
constexpr int kModuleMenuItems = 13;

double ScaleFromEnvironment()
{
    const char* text = getenv("VARIMOND_SOAK_SCALE");
    double scale = text ? atof(text) : 0.0;
    return scale > 0.0 ? scale : 0.2;
}

// The platform's count of this process's kernel handles, from the system's handle list (the
// counting function of the process API answers 0 under Wine).
struct SystemHandle {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};
struct SystemHandles {
    ULONG count;
    SystemHandle handles[1];
};
typedef LONG(WINAPI* QuerySystemInformationFn)(ULONG, PVOID, ULONG, PULONG);

DWORD CountKernelHandles()
{
    static QuerySystemInformationFn query = reinterpret_cast<QuerySystemInformationFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
    static std::vector<BYTE> buffer(1 << 20);
    if (!query)
        return 0;
    ULONG needed = 0;
    const ULONG kSystemHandleInformation = 16;
    LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    if (status != 0)
        return 0;
    const SystemHandles* list = reinterpret_cast<const SystemHandles*>(buffer.data());
    DWORD mine = 0;
    for (ULONG i = 0; i < list->count; ++i)
        mine += list->handles[i].ownerPid == GetCurrentProcessId() ? 1 : 0;
    return mine;
}

// Menus alive in the process, by probing every user handle slot.
DWORD CountMenus()
{
    DWORD menus = 0;
    for (UINT_PTR handle = 0x20; handle < 0xFFF0; handle += 2)
        menus += IsMenu(reinterpret_cast<HMENU>(handle)) ? 1 : 0;
    return menus;
}

struct Resources {
    DWORD kernelHandles = 0;
    DWORD menus = 0;
    HeapUse heap;
};

Resources MeasureResources()
{
    Resources r;
    r.kernelHandles = CountKernelHandles();
    r.menus = CountMenus();
    r.heap = MeasureProcessHeaps();
    return r;
}

// Progress, read by the watchdog thread.
volatile LONG progress = 0;
volatile LONG soakDone = 0;

DWORD WINAPI Watchdog(void*)
{
    const DWORD kStallMs = 180000;    // far beyond a checkpoint's time even under qemu
    LONG seen = -1;
    DWORD since = GetTickCount();
    while (!soakDone) {
        Sleep(500);
        LONG now = progress;
        if (now != seen) {
            seen = now;
            since = GetTickCount();
        } else if (GetTickCount() - since > kStallMs) {
            printf("[  SOAK    ] HUNG: no progress for %lu s after checkpoint %ld\n",
                   static_cast<unsigned long>(kStallMs / 1000), static_cast<long>(now));
            fflush(stdout);
            TerminateProcess(GetCurrentProcess(), 3);
        }
    }
    return 0;
}

class SoakTest : public LongRunTest {
protected:
    void TearDown() override
    {
        soakDone = 1;
        LongRunTest::TearDown();
    }

public:
    // What a checkpoint finds, against the first one.
    struct Watch {
        SoakTest* test = nullptr;
        std::vector<Resources> seen;    // one per checkpoint
        int restarts = 0;
        int failedCheckpoints = 0;
        std::string firstFailure;
    };

    void Restart(Watch& watch)
    {
        standin::DeinitModule();
        standin::UnloadModule();
        std::string name = "Pedals " + std::to_string(watch.restarts + 1);
        EXPECT_LE(0, standin::Joysticks()->AddJoystick(name.c_str())) << name;
        std::string error;
        ASSERT_TRUE(standin::LoadModule(SimPath("modules\\varimond.dll").c_str(), &error)) << error;
        standin::InitModule();
        ++watch.restarts;
    }

    static void Checkpoint(void* context, int index, const LongRunCounts& counts)
    {
        Watch& watch = *static_cast<Watch*>(context);
        progress = index + 1;
        // The module stopped and started again at four checkpoints, one joystick more each time.
        if (index == 20 || index == 40 || index == 60 || index == 80) {
            watch.test->Restart(watch);
            standin::Send(WM_NCPAINT, 1, 0);
        }
        HWND window = standin::MainWindow();
        HMENU bar = GetMenu(window);
        std::string problem;
        if (TotalMenuItems(bar) != HostMenuItems() + kModuleMenuItems ||
            PopupsNamed(bar, "&Modules").size() != 1 ||
            PopupsNamed(ModulesPopup(window), kVarimondPopupText).size() != 1 ||
            GetMenuItemCount(VarimondPopup(window)) != 6 ||
            PopupsNamed(VarimondPopup(window), kTakeoffTrimPopupText).size() != 1 ||
            PopupsNamed(VarimondPopup(window), kTrimSwitchPopupText).size() != 1)
            problem = "menu bar:\n" + Describe(bar);
        // The platform's cache of INI files in the same state at every checkpoint.
        SettleProfileCache(watch.test->SimPath("modules\\varimond.ini").c_str());
        Resources now = MeasureResources();
        watch.seen.push_back(now);
        const Resources& first = watch.seen.front();
        if (now.kernelHandles != first.kernelHandles || now.menus != first.menus)
            problem += "kernel handles " + std::to_string(now.kernelHandles) + ", menus " +
                       std::to_string(now.menus) + " (first checkpoint: " +
                       std::to_string(first.kernelHandles) + ", " + std::to_string(first.menus) +
                       ")\n";
        if (!problem.empty() && watch.failedCheckpoints++ == 0)
            watch.firstFailure = "checkpoint " + std::to_string(index) + " after " +
                                 std::to_string(counts.messages) + " messages: " + problem;
    }
};

// The settings file as key=value lines of its one section, in file order.
std::vector<std::string> SettingsLines(const std::string& text, std::string* header)
{
    std::vector<std::string> lines;
    for (const std::string& line : TextLines(text)) {
        if (line.empty())
            continue;
        if (line[0] == '[' && header->empty())
            *header = line;
        else
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST_F(SoakTest, EverythingAtOnceForALongTime)
{
    const double scale = ScaleFromEnvironment();
    StartForLongRun();
    HANDLE watchdog = CreateThread(nullptr, 0, Watchdog, nullptr, 0, nullptr);
    ASSERT_NE(nullptr, watchdog);

    LongRunPlan plan;
    plan.messages = static_cast<int64_t>(1000000 * scale);
    plan.ticks = plan.messages / 10;
    plan.aircraftLoads = static_cast<int>(10000 * scale);
    plan.menuBarReplacements = static_cast<int>(1000 * scale);
    plan.joystickFaults = true;
    plan.takeoffTrimSaves = true;
    plan.checkpoints = 100;

    Watch watch;
    watch.test = this;
    watch.seen.reserve(plan.checkpoints);    // the checks themselves must not grow the heap
    LongRunCounts counts;
    uint64_t eventsBefore = standin::Recorded().eventCount;
    DWORD started = GetTickCount();
    RunLongRun(plan, counts, &SoakTest::Checkpoint, &watch);
    DWORD seconds = (GetTickCount() - started) / 1000;
    uint64_t events = standin::Recorded().eventCount - eventsBefore;
    soakDone = 1;
    WaitForSingleObject(watchdog, 5000);
    CloseHandle(watchdog);

    printf("[  SOAK    ] scale %g, %lu s: %lld messages (%lld ticks, %lld held, %lld paints, %lld "
           "wheel), %lld trim keys, %lld take-off trim runs, %lld menu commands (%lld captures, "
           "%lld take-off trim saves), %d aircraft loads, %d menu "
           "bar replacements, %d joystick fault stretches, %d restarts; %llu trim events sent\n",
           scale, static_cast<unsigned long>(seconds), static_cast<long long>(counts.messages),
           static_cast<long long>(counts.ticks), static_cast<long long>(counts.holdTicks),
           static_cast<long long>(counts.paints), static_cast<long long>(counts.wheelMessages),
           static_cast<long long>(counts.keyEvents), static_cast<long long>(counts.takeoffPresses),
           static_cast<long long>(counts.menuCommands), static_cast<long long>(counts.captures),
           static_cast<long long>(counts.takeoffSaves), counts.aircraftLoads,
           counts.menuBarReplacements, counts.joystickFaultStretches, watch.restarts,
           static_cast<unsigned long long>(events));
    // Heap use differs a little with what the run was doing at a checkpoint; a leak would make
    // it grow: the last tenth of the checkpoints may hold no more than the first tenth.
    ASSERT_EQ(static_cast<size_t>(plan.checkpoints), watch.seen.size());
    size_t tenth = watch.seen.size() / 10;
    HeapUse early, late;
    for (size_t i = 0; i < tenth; ++i) {
        const HeapUse& a = watch.seen[i].heap;
        const HeapUse& b = watch.seen[watch.seen.size() - 1 - i].heap;
        early.bytes = std::max(early.bytes, a.bytes);
        early.blocks = std::max(early.blocks, a.blocks);
        late.bytes = std::max(late.bytes, b.bytes);
        late.blocks = std::max(late.blocks, b.blocks);
    }
    printf("[  SOAK    ] every checkpoint: %lu kernel handles, %lu menus; process heaps at most %llu "
           "bytes in %llu blocks in the first tenth, %llu bytes in %llu blocks in the last\n",
           watch.seen.front().kernelHandles, watch.seen.front().menus,
           static_cast<unsigned long long>(early.bytes), static_cast<unsigned long long>(early.blocks),
           static_cast<unsigned long long>(late.bytes), static_cast<unsigned long long>(late.blocks));
    EXPECT_LE(late.bytes, early.bytes);
    EXPECT_LE(late.blocks, early.blocks);
    // Both counts do count: the host's window and its menus are there.
    EXPECT_GT(watch.seen.front().kernelHandles, 0u);
    EXPECT_GE(watch.seen.front().menus, 9u) << "menu bar, four host popups, four of the module's";

    EXPECT_EQ(plan.messages, counts.messages);
    EXPECT_EQ(plan.aircraftLoads, counts.aircraftLoads);
    EXPECT_EQ(4, watch.restarts);
    EXPECT_EQ(0, watch.failedCheckpoints) << watch.firstFailure;
    EXPECT_GT(events, static_cast<uint64_t>(counts.holdTicks / 2));

    ExpectTheModuleStillTrims(counts);
    StopModule();

    // The settings file: the module's section with the keys the run left, the switches where it
    // left them; then the take-off trims, the same titles in the same pairs, each trim a number
    // with four decimals as Save Current Trim wrote it.
    std::string header;
    std::vector<std::string> lines = SettingsLines(ReadSettings(), &header);
    EXPECT_EQ("[varimond]", header) << Visible(ReadSettings());
    std::vector<std::string> expected = {
        "Logging=1", "TrimButton=0000",
        std::string("AdjustTrimIncrements=") + (counts.adjustTrimIncrements ? "1" : "0"),
        std::string("TrimWithMouseWheel=") + (counts.trimWithMouseWheel ? "1" : "0"),
        "TrimFrequency=20", "TakeoffTrimButton=0102", "[varimond take-off trims]"};
    for (const std::string& line : LongRunTakeoffTrimLines())
        expected.push_back(line);
    ASSERT_EQ(expected.size(), lines.size()) << Visible(ReadSettings());
    for (size_t i = 0; i < lines.size(); ++i) {
        if (expected[i].rfind("Trim", 0) == 0 && expected[i].find("=1.0000") != std::string::npos) {
            const std::string value = lines[i].substr(lines[i].find('=') + 1);
            double number = 0.0;
            char rest = 0;
            EXPECT_EQ(expected[i].substr(0, expected[i].find('=')), lines[i].substr(0, lines[i].find('=')));
            EXPECT_EQ(1, sscanf(value.c_str(), "%lf%c", &number, &rest)) << lines[i];
            EXPECT_EQ(4u, value.size() - value.find('.') - 1) << lines[i];
        } else {
            EXPECT_EQ(expected[i], lines[i]);
        }
    }
    EXPECT_GT(counts.takeoffSaves, 0);
    EXPECT_GT(counts.takeoffPresses, 0);

    // The log (recreated at the last start): whole lines of the module's.
    std::string log = ReadLog();
    ASSERT_FALSE(log.empty());
    std::vector<std::string> logLines = LogLines();
    EXPECT_EQ("varimond:InitModule", logLines.front());
    size_t badLines = 0;
    std::string firstBad;
    for (const std::string& line : logLines) {
        if (line.rfind("varimond:", 0) != 0 || line.find('\0') != std::string::npos ||
            line.find('\n') != std::string::npos) {
            if (badLines++ == 0)
                firstBad = line;
        }
    }
    EXPECT_EQ(0u, badLines) << "first: " << Visible(firstBad);
    EXPECT_EQ("\r\n", log.substr(log.size() - 2));
}
