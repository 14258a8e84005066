#include "long_run.h"

#define DIRECTINPUT_VERSION 0x0700
#include <dinput.h>
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "aircraft_file_writer.h"
#include "standin.h"

namespace {

constexpr WPARAM kHostOwnCommand = 101;    // "&Open Flight..." of the host's own menu

// The aircraft of a long run: the host's record texts, fixed so that loading allocates nothing.
struct LongRunAircraft {
    const char* folder;
    const char* airPath;    // without ".air"
    const char* title;
};

const LongRunAircraft kAircraft[] = {
    {"aircraft\\valid", "aircraft\\valid\\valid", "Valid 20 deg"},
    {"aircraft\\cut", "aircraft\\cut\\cut", "Cut inside a record"},
    {"aircraft\\cfglimit", "aircraft\\cfglimit\\cfglimit", "Limit from aircraft.cfg"},
    {"aircraft\\garbage", "aircraft\\garbage\\garbage", "Garbage bytes"},
    {"aircraft\\huge", "aircraft\\huge\\huge", "Length beyond 2 GiB"},
    {"aircraft\\valid", "aircraft\\valid\\valid", "Valid 20 deg"},
    {"aircraft\\zero", "aircraft\\zero\\zero", "Zero limit"},
    {"aircraft\\nan", "aircraft\\nan\\nan", "NaN limit"},
    {"aircraft\\noair", "aircraft\\noair\\noair", "No .air file"},
    {"aircraft\\nocfg", "aircraft\\nocfg\\nocfg", "No aircraft.cfg"},
    {"aircraft\\airdir", "aircraft\\airdir\\airdir", "A folder for the .air"},
    {"aircraft\\cfgdir", "aircraft\\cfgdir\\cfgdir", "A folder for aircraft.cfg"},
    {"aircraft\\empty", "aircraft\\empty\\empty", "Empty .air"},
    {"aircraft\\badcfg", "aircraft\\badcfg\\badcfg", "Binary aircraft.cfg"},
};
constexpr int kAircraftKinds = sizeof kAircraft / sizeof kAircraft[0];

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    standin::WriteFileText(path.c_str(), std::string(bytes.begin(), bytes.end()));
}

// Numbers that look random and are the same in every run.
uint32_t NextRandom(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
}

void PumpPostedMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// The stretches of joystick trouble, by tick within a cycle of 2000 ticks.
void JoystickFaults(const ScriptableDinput& dinput, int64_t tick, LongRunCounts& counts)
{
    switch (tick % 2000) {
    case 500:    // the simulator's window left the foreground: acquisition taken away
        dinput.LoseAcquisition(0);
        ++counts.joystickFaultStretches;
        break;
    case 900:    // reads fail for a while (a cable pulled)
        dinput.SetFailure(0, SdiGetDeviceState, DIERR_INPUTLOST);
        ++counts.joystickFaultStretches;
        break;
    case 950:
        dinput.SetFailure(0, SdiGetDeviceState, 0);
        break;
    case 1200:   // acquisition lost and not to be had again for a while
        dinput.SetFailure(0, SdiAcquire, DIERR_OTHERAPPHASPRIO);
        dinput.LoseAcquisition(0);
        ++counts.joystickFaultStretches;
        break;
    case 1260:
        dinput.SetFailure(0, SdiAcquire, 0);
        break;
    case 1500:   // the second joystick fails too
        dinput.SetFailure(1, SdiGetDeviceState, DIERR_UNPLUGGED);
        break;
    case 1600:
        dinput.SetFailure(1, SdiGetDeviceState, 0);
        break;
    }
}

struct RunState {
    const LongRunPlan& plan;
    LongRunCounts& counts;
    const ScriptableDinput* dinput;
    HWND window;
    uint32_t seed = 12345;
    bool escapePending = false;
    int commandCycle = 0;
};

// One tick, with what happens around it: the trim button pressed and released, trim keys taken
// over between ticks, the elevator moving during a hold, the trim inhibited for a moment.
void Tick(RunState& run)
{
    LongRunCounts& counts = run.counts;
    int64_t tick = counts.ticks;
    int phase = static_cast<int>(tick % 400);
    if (run.dinput) {
        if (phase == 0)
            run.dinput->SetButton(0, 0, 0x80);
        else if (phase == 60)
            run.dinput->SetButton(0, 0, 0);
        if (run.plan.joystickFaults)
            JoystickFaults(*run.dinput, tick, counts);
        if (tick % 1000 == 999)
            run.dinput->ClearCalls();    // the call record stays small
    }
    if (phase < 60) {
        ++counts.holdTicks;
        standin::SetVariable(VarElevatorDeflection, 0.2 * sin(static_cast<double>(tick) * 0.05));
    }
    if (phase == 30)
        SetTrimInhibit(true);    // ends the hold; the next tick begins a new one, the one after ends it
    else if (phase == 33)
        SetTrimInhibit(false);
    if (phase == 100 || phase == 150 || phase == 151 || phase == 200) {
        standin::KeyEvent(phase == 150 ? EventTrimDown : EventTrimUp);
        ++counts.keyEvents;
    }
    // A take-off trim run from phase 250 on, until it arrives or the next hold ends it.
    if (run.dinput && phase == 250) {
        run.dinput->SetButton(1, 2, 0x80);
        ++counts.takeoffPresses;
    } else if (run.dinput && phase == 252) {
        run.dinput->SetButton(1, 2, 0);
    }
    standin::AdvanceHostClock(50);    // the host's time goes on with its ticks
    standin::Send(WM_TIMER, 0, 0);
    ++counts.ticks;
}

// The module's menu commands in turn: switches, a capture that a button press ends, a capture
// that Esc cancels.
void MenuCommand(RunState& run)
{
    LongRunCounts& counts = run.counts;
    if (run.plan.takeoffTrimSaves && run.commandCycle % 6 == 5) {
        ++run.commandCycle;
        // At the trim the file holds already: a value of another length would make the platform's
        // cached copy of the file grow, as a new key would.
        standin::SetVariable(VarTrimDeflection, Radians(1.0));
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdSaveCurrentTrim, 0), 0);
        ++counts.takeoffSaves;
        ++counts.menuCommands;
        return;
    }
    switch (run.commandCycle++ % (run.plan.takeoffTrimSaves ? 6 : 5)) {
    case 0:
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdAdjustTrimIncrements, 0), 0);
        counts.adjustTrimIncrements = !counts.adjustTrimIncrements;
        break;
    case 1:
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdTrimWithMouseWheel, 1), 0);    // an accelerator
        counts.trimWithMouseWheel = !counts.trimWithMouseWheel;
        break;
    case 2:
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdTrimButton, 0), 0);
        ++counts.captures;
        break;
    case 3:
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdTrimButton, 0), 0);
        ++counts.captures;
        run.escapePending = true;
        break;
    case 4:
        standin::Send(WM_COMMAND, MAKEWPARAM(CmdTrimWithMouseWheel, 0), 0);
        counts.trimWithMouseWheel = !counts.trimWithMouseWheel;
        break;
    }
    ++counts.menuCommands;
}

// One message of the pilot's and the simulator's everyday traffic.
void EverydayMessage(RunState& run, int64_t index)
{
    LongRunCounts& counts = run.counts;
    if (run.escapePending) {
        standin::Send(WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        run.escapePending = false;
        return;
    }
    int kind = static_cast<int>(index % 200);
    uint32_t random = NextRandom(run.seed);
    switch (kind) {
    case 0:
        standin::Send(WM_NCPAINT, 1, 0);
        ++counts.paints;
        return;
    case 1:
    case 2: {
        // Through the real message loop, so that the wheel message has a message time; a few
        // with Shift or a mouse button down, and high-resolution deltas.
        static const int16_t kDeltas[] = {120, -120, 240, 30, -30, -360};
        static const WORD kKeys[] = {0, 0, 0, 0, 0, MK_SHIFT, MK_CONTROL, MK_LBUTTON};
        PostMessageA(run.window, WM_MOUSEWHEEL,
                     MAKEWPARAM(kKeys[random % 8], static_cast<WORD>(kDeltas[(random >> 4) % 6])),
                     MAKELPARAM(300, 200));
        PumpPostedMessages();
        ++counts.wheelMessages;
        return;
    }
    case 3:
        standin::Send(WM_KEYDOWN, 'A' + random % 26, 0x001E0001);
        return;
    case 4:
        standin::Send(WM_KEYDOWN, VK_ESCAPE, 0x00010001);    // nothing to cancel: passed on
        return;
    case 5:
        standin::Send(WM_COMMAND, MAKEWPARAM(kHostOwnCommand, 0), 0);
        return;
    }
    switch (random % 6) {
    case 0:
        standin::Send(WM_MOUSEMOVE, 0, MAKELPARAM(random % 640, (random >> 10) % 400));
        break;
    case 1:
        standin::Send(standin::kHostEchoMessage, random, 0);
        break;
    case 2:
        standin::Send(WM_KEYUP, 'A' + random % 26, 0xC01E0001);
        break;
    case 3:
        standin::Send(WM_CHAR, 'a' + random % 26, 0x001E0001);
        break;
    case 4:
        standin::Send(WM_NULL, 0, 0);
        break;
    default:
        standin::Send(WM_USER + 7, random, random);
        break;
    }
}

void ReplaceMenuBar(HWND window)
{
    HMENU old = GetMenu(window);
    SetMenu(window, standin::BuildHostMenuBar());
    // The old bar goes with the module's popups in it; the next paint puts them in the new one.
    if (old)
        DestroyMenu(old);
}

// Spreads `count` events over `total` steps: true at `count` evenly spaced steps.
bool Due(int64_t step, int64_t total, int64_t count, int64_t offset = 0)
{
    if (count <= 0 || total <= 0)
        return false;
    int64_t every = total / count;
    if (every <= 0)
        every = 1;
    return (step + offset) % every == every - 1 && (step + offset) / every < count;
}

}  // namespace

int LongRunAircraftKinds() { return kAircraftKinds; }

void WriteLongRunAircraft()
{
    auto folder = [](const char* name) {
        std::string path = standin::FullPath((std::string("aircraft\\") + name).c_str());
        CreateDirectoryA("aircraft", nullptr);
        CreateDirectoryA(path.c_str(), nullptr);
        return path + "\\";
    };
    auto cfg = [](const char* title, double limit) { return SampleAircraftCfg(title, limit); };

    std::string f = folder("valid");
    WriteBytes(f + "valid.air", SampleAirFile(20.0, -0.85, 6861, 300));
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Valid 20 deg", -1));

    f = folder("cut");
    std::vector<uint8_t> air = SampleAirFile(20.0, -0.85, 6861, 300);
    air.resize(air.size() - 200);    // inside the record with the pitch moments
    WriteBytes(f + "cut.air", air);
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Cut inside a record", -1));

    f = folder("cfglimit");
    WriteBytes(f + "cfglimit.air", SampleAirFile(18.0));
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Limit from aircraft.cfg", 15));

    f = folder("garbage");
    std::vector<uint8_t> garbage(20000);
    uint32_t seed = 99;
    for (uint8_t& byte : garbage)
        byte = static_cast<uint8_t>(NextRandom(seed));
    WriteBytes(f + "garbage.air", garbage);
    standin::WriteFileText((f + "aircraft.cfg").c_str(), std::string(garbage.begin(), garbage.begin() + 3000));

    f = folder("huge");
    air = SampleAirFile(20.0);
    uint32_t huge = 0x7FFFFFF0;
    memcpy(&air[4], &huge, 4);
    WriteBytes(f + "huge.air", air);
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Length beyond 2 GiB", -1));

    f = folder("zero");
    WriteBytes(f + "zero.air", SampleAirFile(0.0));
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Zero limit", -1));

    f = folder("nan");
    WriteBytes(f + "nan.air", SampleAirFile(nan("")));
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("NaN limit", -1));

    f = folder("noair");
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("No .air file", 12));

    f = folder("nocfg");
    WriteBytes(f + "nocfg.air", SampleAirFile(22.0));

    f = folder("airdir");
    CreateDirectoryA((f + "airdir.air").c_str(), nullptr);
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("A folder for the .air", -1));

    f = folder("cfgdir");
    WriteBytes(f + "cfgdir.air", SampleAirFile(16.0));
    CreateDirectoryA((f + "aircraft.cfg").c_str(), nullptr);

    f = folder("empty");
    WriteBytes(f + "empty.air", {});
    standin::WriteFileText((f + "aircraft.cfg").c_str(), cfg("Empty .air", -1));

    f = folder("badcfg");
    WriteBytes(f + "badcfg.air", SampleAirFile(19.0));
    std::string binary(4096, '\0');
    for (size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 37 + (i >> 3));
    standin::WriteFileText((f + "aircraft.cfg").c_str(), "[airplane_geometry]\r\nelevator_trim_limit=" + binary);
}

void SettleProfileCache(const char* settingsPath)
{
    for (const LongRunAircraft& aircraft : kAircraft)
        standin::LoadAircraft(aircraft.folder, aircraft.airPath, aircraft.title,
                              kTwentyDegrees);
    GetPrivateProfileIntA("varimond", "Logging", 0, settingsPath);
}

void RunLongRun(const LongRunPlan& plan, LongRunCounts& counts, LongRunCheckpoint checkpoint,
                void* context)
{
    RunState run = {plan, counts, standin::Joysticks(), standin::MainWindow()};
    int64_t everyday = plan.messages - plan.ticks;
    int checkpointsDone = 0;
    for (int64_t step = 0; step < plan.messages; ++step) {
        // Ticks spread over the whole run, between the other messages.
        if (Due(step, plan.messages, plan.ticks)) {
            Tick(run);
        } else {
            int64_t index = step - counts.ticks;
            if (Due(index, everyday, plan.messages / 20000))
                MenuCommand(run);
            else
                EverydayMessage(run, index);
        }
        ++counts.messages;

        if (Due(step, plan.messages, plan.aircraftLoads, 7)) {
            const LongRunAircraft& aircraft = kAircraft[counts.aircraftLoads % kAircraftKinds];
            standin::LoadAircraft(aircraft.folder, aircraft.airPath, aircraft.title,
                                  kTwentyDegrees);
            ++counts.aircraftLoads;
        }
        if (Due(step, plan.messages, plan.menuBarReplacements, 13)) {
            ReplaceMenuBar(run.window);
            ++counts.menuBarReplacements;
        }
        if (checkpoint && Due(step, plan.messages, plan.checkpoints)) {
            standin::Send(WM_NCPAINT, 1, 0);    // the entries back in a replaced bar
            ++counts.paints;
            checkpoint(context, checkpointsDone++, counts);
        }
    }
    if (run.dinput) {
        run.dinput->SetButton(0, 0, 0);
        for (int joystick = 0; joystick < 2; ++joystick) {
            run.dinput->SetFailure(joystick, SdiGetDeviceState, 0);
            run.dinput->SetFailure(joystick, SdiAcquire, 0);
        }
    }
    SetTrimInhibit(false);
}

HeapUse MeasureProcessHeaps()
{
    HeapUse use;
    HANDLE heaps[256];
    DWORD count = GetProcessHeaps(256, heaps);
    for (DWORD i = 0; i < count && i < 256; ++i) {
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry;
        memset(&entry, 0, sizeof entry);
        while (HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) {
                use.bytes += entry.cbData;
                ++use.blocks;
            }
        }
        HeapUnlock(heaps[i]);
        ++use.heaps;
    }
    return use;
}

std::vector<std::string> LongRunTakeoffTrimLines()
{
    std::vector<std::string> lines;
    std::vector<std::string> flightModels;
    for (const LongRunAircraft& aircraft : kAircraft) {
        if (std::find(flightModels.begin(), flightModels.end(), aircraft.airPath) != flightModels.end())
            continue;
        flightModels.push_back(aircraft.airPath);
        std::string number = std::to_string(flightModels.size());
        lines.push_back("FlightModel" + number + "=" + aircraft.airPath);
        lines.push_back("Aircraft" + number + "=" + aircraft.title);
        lines.push_back("Trim" + number + "=1.0000");
    }
    return lines;
}

void LongRunTest::StartForLongRun()
{
    const ScriptableDinput* dinput = standin::Joysticks();
    ASSERT_NE(nullptr, dinput) << "this process has " << standin::DirectInputPath();
    ASSERT_LE(0, dinput->AddJoystick("Main Stick"));
    ASSERT_LE(0, dinput->AddJoystick("Throttle Quadrant"));
    std::string takeoffTrims = "[varimond take-off trims]\r\n";
    for (const std::string& line : LongRunTakeoffTrimLines())
        takeoffTrims += line + "\r\n";
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0000\r\nAdjustTrimIncrements=1\r\n"
                  "TrimWithMouseWheel=0\r\nTrimFrequency=20\r\nTakeoffTrimButton=0102\r\n" +
                  takeoffTrims);
    WriteLongRunAircraft();
    StartModule();
    standin::SetRecording(false);
}

void LongRunTest::ExpectTheModuleStillTrims(LongRunCounts& counts)
{
    standin::SetRecording(true);
    const LongRunAircraft& valid = kAircraft[0];
    standin::LoadAircraft(valid.folder, valid.airPath, valid.title, kTwentyDegrees);
    standin::Send(WM_KEYDOWN, VK_ESCAPE, 0);    // a capture still running ends
    standin::Tick(2);                           // so does a hold
    if (!counts.adjustTrimIncrements) {
        standin::Send(WM_COMMAND, CmdAdjustTrimIncrements, 0);
        counts.adjustTrimIncrements = true;
    }
    EXPECT_EQ(StepSends(204), TrimUpStep());
}

void LongRunTest::TearDown()
{
    standin::SetRecording(true);
    ModuleTest::TearDown();
}
