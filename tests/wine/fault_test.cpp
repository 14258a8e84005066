// Failures the module meets from outside, each made to happen with the release module in the
// stand-in host: a settings file or log that cannot be written or opened (read-only, a folder in
// its place, held by another opener), a host that gives no notification, text or variable table
// or an empty notification slot, aircraft notifications without their record, aircraft files
// that cannot be opened, and a tick timer the platform refuses. In every case nothing crashes, no
// box is shown, and the module keeps working as far as what is left allows.
//
// DirectInput failures are in joystick_test.cpp, a missing or unhookable window in
// frame_test.cpp, a missing version resource in the version stamp test, missing and malformed
// aircraft files in aircraft_test.cpp (RELIABILITY.md lists them all).
#include <windows.h>

#include <string.h>

#include <algorithm>
#include <memory>

#include "aircraft_file_writer.h"
#include "fixture.h"
#include "import_patch.h"
#include "menu_helpers.h"

namespace {

bool AdjustChecked()
{
    UINT state = GetMenuState(GetMenu(standin::MainWindow()), CmdAdjustTrimIncrements, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

// The fault injection tests, under one name for RELIABILITY.md's table.
class FaultTest : public ModuleTest {};

// --- the settings file ---

class SettingsFaultTest : public FileFaultTest {};

// A settings file that cannot be written: the module reads what it can (the defaults when it
// cannot read either), a menu switch holds until the module stops, a captured trim button is
// used and said to be not saved, and so is a take-off trim; each failed write is logged, and the
// file is left exactly as it was.
TEST_P(SettingsFaultTest, SwitchesHoldUntilTheEnd)
{
    ASSERT_TRUE(PutInPlace("modules\\varimond.ini",
                           "[varimond]\r\nLogging=1\r\nAdjustTrimIncrements=0\r\n"));
    const std::string& path = FaultyPath();
    const ScriptableDinput* dinput = standin::Joysticks();
    ASSERT_NE(nullptr, dinput);
    ASSERT_LE(0, dinput->AddJoystick("Stick"));
    StartModule();
    standin::Send(WM_NCPAINT, 1);
    LoadTwentyDegreeAircraft();

    // Only a readable file gives increments off as it says; else the defaults.
    bool increments = !Readable();
    EXPECT_EQ(increments, AdjustChecked());
    EXPECT_EQ(increments ? StepSends(204) : StepPassedOn(), TrimUpStep());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "switch " << i + 1);
        EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdAdjustTrimIncrements));
        increments = !increments;
        EXPECT_EQ(increments, AdjustChecked());
        EXPECT_EQ(increments ? StepSends(204) : StepPassedOn(), TrimUpStep());
    }

    // A captured trim button is the trim button, though it cannot be saved. (The key steps'
    // ticks have acquired the joystick already.)
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick();    // the capture's starting state
    dinput->SetButton(0, 5, 0x80);
    standin::Tick();    // captures button 5
    dinput->SetButton(0, 5, 0);
    standin::Tick();    // the press that chose it is over
    dinput->SetButton(0, 5, 0x80);
    standin::Tick();    // the hold begins
    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::Tick();    // one hold command
    dinput->SetButton(0, 5, 0);
    standin::Tick();    // the hold ends
    size_t holdEvents = 0;
    for (const standin::SentEvent& sent : standin::Recorded().events)
        holdEvents += sent.event == EventTrimHoldSet ? 1 : 0;
    EXPECT_EQ(1u, holdEvents);
    // The pilot is told that the button is not saved, in the capture's display mode.
    ASSERT_FALSE(standin::Recorded().texts.empty());
    EXPECT_EQ("Varimond: Trim Button is Button #5 on joystick Stick, not saved",
              standin::Recorded().texts.back().text);
    EXPECT_EQ(3, standin::Recorded().texts.back().hostMode);
    // Save Current Trim likewise.
    standin::SetVariable(VarTrimDeflection, Radians(1.5));
    standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
    EXPECT_EQ("Varimond: Take-off trim for c172 is 1.50 deg nose up, not saved",
              standin::Recorded().texts.back().text);
    EXPECT_EQ(0u, standin::Recorded().boxes.size());
    StopModule();
    if (Readable()) {
        const std::string switchLine = "Cannot write " + path + ": AdjustTrimIncrements not saved";
        EXPECT_EQ(std::vector<std::string>(
                      {switchLine, switchLine, switchLine,
                       "Cannot write " + path + ": the trim button is not saved",
                       "Cannot write " + path + ": the take-off trim is not saved"}),
                  LoggedMessages({"Cannot write"}));
    }

    ExpectLeftAsItWas();
    // The log exists only where Logging could be read.
    EXPECT_EQ(Readable(), !ReadLog().empty());
}

INSTANTIATE_TEST_SUITE_P(Faults, SettingsFaultTest,
                         ::testing::Values(FileFault::ReadOnly, FileFault::HeldByReader,
                                           FileFault::HeldByAnother, FileFault::Folder),
                         FileFaultName);

// --- the log ---

class LogFaultTest : public FileFaultTest {};

// A log that cannot be created at start: the module runs without one, with no message, and
// leaves what is there as it was.
TEST_P(LogFaultTest, ModuleRunsWithoutALog)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    ASSERT_TRUE(PutInPlace("modules\\varimond.log", "left from an earlier run\r\n"));
    StartModule();
    standin::Send(WM_NCPAINT, 1);
    EXPECT_NE(nullptr, VarimondPopup(standin::MainWindow())) << Describe(GetMenu(standin::MainWindow()));
    LoadTwentyDegreeAircraft();
    EXPECT_EQ(StepSends(204), TrimUpStep());
    EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdAdjustTrimIncrements));
    EXPECT_NE(std::string::npos, ReadSettings().find("AdjustTrimIncrements=0")) << ReadSettings();
    EXPECT_EQ(0u, standin::Recorded().boxes.size());
    StopModule();
    ExpectLeftAsItWas();
}

INSTANTIATE_TEST_SUITE_P(Faults, LogFaultTest,
                         ::testing::Values(FileFault::ReadOnly, FileFault::HeldByAnother,
                                           FileFault::Folder),
                         FileFaultName);

// --- the host's tables ---

struct HostTablesCase {
    const char* name;
    bool variables;    // which of the host's tables the module is given
    bool notify;
    bool text;
    bool emptySlot;    // the notification slot holds no handler of the host's
};

class HostTablesTest : public FaultTest, public ::testing::WithParamInterface<HostTablesCase> {};

// A host that leaves tables out (or its notification slot empty): every service the module
// cannot reach is simply not used; everything else works on.
TEST_P(HostTablesTest, MissingTablesDisableOnlyWhatNeedsThem)
{
    const HostTablesCase& c = GetParam();
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimWithMouseWheel=1\r\n");
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    const ScriptableDinput* dinput = standin::Joysticks();
    ASSERT_NE(nullptr, dinput);
    ASSERT_LE(0, dinput->AddJoystick("Stick"));
    LoadModule();
    ImportTableRecord* imports = reinterpret_cast<ImportTableRecord*>(
        GetProcAddress(standin::ModuleHandle(), "ImportTable"));
    ASSERT_NE(nullptr, imports);
    HostNotifyHandlerFn* slot = nullptr;
    for (ImportEntry& entry : imports->entries) {
        if (entry.tableId == kHostTableNotify && entry.table)
            slot = reinterpret_cast<HostNotifyHandlerFn*>(static_cast<char*>(entry.table) +
                                                          kHostNotifyHandlerOffset);
        if ((entry.tableId == kHostTableVariables && !c.variables) ||
            (entry.tableId == kHostTableNotify && !c.notify) ||
            (entry.tableId == kHostTableText && !c.text))
            entry.table = nullptr;
    }
    ASSERT_NE(nullptr, slot);
    if (c.emptySlot)
        *slot = nullptr;
    HostNotifyHandlerFn slotBefore = *slot;
    InitModule();
    standin::Send(WM_NCPAINT, 1);
    EXPECT_NE(nullptr, VarimondPopup(standin::MainWindow()));
    EXPECT_EQ(c.notify, *slot != slotBefore) << "the module's handler is in the slot";

    // An aircraft load, a trim key, a capture with its prompt, a hold, a wheel notch.
    int32_t loadResult = LoadAircraft("c172");
    KeyStep step = TrimUpStep();
    standin::ClearRecords();
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick();    // the capture's starting state (the key step's tick acquired the joystick)
    dinput->SetButton(0, 3, 0x80);
    standin::Tick();    // captures button 3
    dinput->SetButton(0, 3, 0);
    standin::Tick();    // the press that chose it is over
    dinput->SetButton(0, 3, 0x80);
    standin::Tick();    // the hold begins
    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::Tick();    // one hold command
    dinput->SetButton(0, 3, 0);
    standin::Tick();    // the hold ends
    standin::AdvanceMessageTime();
    uint64_t hostMessages = standin::Recorded().hostMessages;
    standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    bool wheelReachedHost = standin::Recorded().hostMessages != hostMessages;
    const standin::Records& seen = standin::Recorded();
    size_t texts = seen.texts.size();
    size_t events = seen.events.size();
    StopModule();
    EXPECT_EQ(slotBefore, *slot) << "DeinitModule gives the slot back as it was";

    // The notification path: the module sees aircraft and keys only in the host's chain.
    const bool notified = c.notify;
    const bool sends = c.variables && notified;    // commands need a trim limit and the events
    EXPECT_EQ(sends ? StepSends(204) : notified ? StepSendsNothing() : StepPassedOn(), step);
    if (notified && c.emptySlot) {
        EXPECT_EQ(1, loadResult) << "no handler of the host's to pass on to: the host goes on";
    }
    EXPECT_EQ(c.text ? 2u : 0u, texts) << "the capture's prompt and its button";
    // With the wheel option on, the notch is the module's, also when it can send nothing; without
    // notifications the module never learns a trim limit, and the notch stays the simulator's.
    EXPECT_EQ(!notified, wheelReachedHost);
    EXPECT_EQ(sends ? 2u : 0u, events) << "one hold command and the wheel notch";
    EXPECT_NE(std::string::npos, ReadSettings().find("TrimButton=0003"));
    std::vector<std::string> log = LogLines();
    EXPECT_EQ(!c.notify, Contains(log, "varimond:No notification table from the host: aircraft "
                                       "and trim keys not seen"))
        << Listed(log);
    EXPECT_EQ(notified, Contains(log, "varimond:Changed trim variables for c172")) << Listed(log);
    EXPECT_EQ(0u, standin::Recorded().boxes.size());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostTablesTest,
    ::testing::Values(HostTablesCase{"NoNotifyTable", true, false, true, false},
                      HostTablesCase{"NoTextTable", true, true, false, false},
                      HostTablesCase{"NoVariablesTable", false, true, true, false},
                      HostTablesCase{"NoTables", false, false, false, false},
                      HostTablesCase{"EmptyNotifySlot", true, true, true, true}),
    [](const ::testing::TestParamInfo<HostTablesCase>& info) { return std::string(info.param.name); });

// Aircraft notifications without their record, or with a record whose aircraft pointer is
// null, read nothing and go on to the host.
TEST_F(FaultTest, AircraftNotificationWithoutItsRecord)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    StartModule();
    AircraftNotification::Record noInfo = {0, 0, nullptr};
    standin::SetHostNotifyResult(77);
    EXPECT_EQ(77, standin::Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, nullptr));
    EXPECT_EQ(77, standin::Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &noInfo));
    EXPECT_EQ(2u, standin::Recorded().notifications.size());
    StopModule();
    std::vector<std::string> log = LogLines();
    EXPECT_EQ("varimond:InitModule", log.front());
    for (const std::string& line : log) {
        EXPECT_EQ(std::string::npos, line.find("Changed trim variables")) << Listed(log);
        EXPECT_EQ(std::string::npos, line.find("Couldn't read")) << Listed(log);
    }
}

// --- aircraft files that cannot be opened ---

struct AircraftFileCase {
    const char* name;
    bool airHeld, airFolder, cfgHeld, cfgFolder;
    int32_t step;                   // the trim-up step with the limit in use afterwards; 0: none
    std::vector<std::string> lines; // the module's lines for the load, '%' for the .air path
};

class AircraftFileFaultTest : public FaultTest,
                              public ::testing::WithParamInterface<AircraftFileCase> {};

// An aircraft whose .air holds 18 degrees and whose aircraft.cfg says 15, loaded after a 20
// degree one, with its files held by another opener or replaced by folders: a .air that cannot
// be opened is logged and its values are not used, an aircraft.cfg that cannot be opened gives
// the defaults, so the .air's limit stands; with neither the jet has no limit (not the 20 degree
// one's).
TEST_P(AircraftFileFaultTest, UnreadableFilesAreMissingFiles)
{
    const AircraftFileCase& c = GetParam();
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
    std::string folder = SimPath("aircraft\\jet\\");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string air = folder + "jet.air", cfg = folder + "aircraft.cfg";
    std::vector<uint8_t> bytes = SampleAirFile(18.0, -0.5, 6861);
    std::unique_ptr<UnwritableFile> airFault, cfgFault;
    if (c.airFolder || c.airHeld) {
        airFault.reset(new UnwritableFile(air, c.airFolder ? FileFault::Folder : FileFault::HeldByAnother,
                                          std::string(bytes.begin(), bytes.end())));
    } else {
        ASSERT_TRUE(standin::WriteFileText(air.c_str(), std::string(bytes.begin(), bytes.end())));
    }
    std::string cfgText = SampleAircraftCfg("Jet", 15.0, 1.25);
    if (c.cfgFolder || c.cfgHeld)
        cfgFault.reset(new UnwritableFile(cfg, c.cfgFolder ? FileFault::Folder : FileFault::HeldByAnother,
                                          cfgText));
    else
        ASSERT_TRUE(standin::WriteFileText(cfg.c_str(), cfgText));
    ASSERT_TRUE((!airFault || airFault->InPlace()) && (!cfgFault || cfgFault->InPlace()))
        << GetLastError();

    StartModule();
    LoadAircraft("c172");
    LoadAircraft("jet");
    KeyStep step = TrimUpStep();
    EXPECT_EQ(0u, standin::Recorded().boxes.size());
    StopModule();
    EXPECT_EQ(c.step != 0 ? StepSends(c.step) : StepPassedOn(), step);

    // The jet's lines: everything after the c172's last line.
    std::vector<std::string> log = LogLines();
    auto c172End = std::find(log.begin(), log.end(), "varimond:elevator pitch moment = 1.000000");
    ASSERT_NE(log.end(), c172End) << Listed(log);
    std::vector<std::string> jet(c172End + 1, log.end());
    std::vector<std::string> expected;
    for (std::string line : c.lines) {
        size_t at = line.find('%');
        if (at != std::string::npos)
            line.replace(at, 1, air);
        expected.push_back("varimond:" + line);
    }
    EXPECT_EQ(Listed(expected), Listed(jet));
}

const std::vector<std::string> kJetFromAir = {
    "elevator trim limit from the .air file: 18.000000, read as degrees",
    "Changed trim variables for jet", "elevator trim limit = 0.314159 rad (18.0 deg)",
    "elevator trim pitch moment = -0.500000", "elevator trim effectiveness = 1.000000",
    "elevator pitch moment = 1.000000"};
const std::vector<std::string> kJetWithoutLimit = {
    "Couldn't read from airfile %", "No elevator trim limit found for jet: no trim commands",
    "Changed trim variables for jet", "elevator trim limit = 0.000000 rad (0.0 deg)",
    "elevator trim pitch moment = -0.850000", "elevator trim effectiveness = 1.000000",
    "elevator pitch moment = 1.000000",
    "No usable elevator trim limit: trim keys and wheel left to the simulator"};
const std::vector<std::string> kJetFromCfgOnly = {
    "Couldn't read from airfile %", "elevator trim limit from aircraft.cfg: 15.000000 deg",
    "Changed trim variables for jet", "elevator trim limit = 0.261799 rad (15.0 deg)", "elevator trim pitch moment = -0.850000",
    "elevator trim effectiveness = 1.250000", "elevator pitch moment = 1.000000"};

INSTANTIATE_TEST_SUITE_P(
    Files, AircraftFileFaultTest,
    ::testing::Values(
        // 0.25 degree steps: 0.25 / 18 * 16383 = 227.5, / 15 = 273.05, / 20 = 204.8.
        AircraftFileCase{"AirHeld", true, false, false, false, 273, kJetFromCfgOnly},
        AircraftFileCase{"AirFolder", false, true, false, false, 273, kJetFromCfgOnly},
        AircraftFileCase{"CfgHeld", false, false, true, false, 227, kJetFromAir},
        AircraftFileCase{"CfgFolder", false, false, false, true, 227, kJetFromAir},
        // Neither file read: no limit, so the key is the simulator's (0: passed on).
        AircraftFileCase{"BothHeld", true, false, true, false, 0, kJetWithoutLimit},
        AircraftFileCase{"BothFolders", false, true, false, true, 0, kJetWithoutLimit}),
    [](const ::testing::TestParamInfo<AircraftFileCase>& info) { return std::string(info.param.name); });

// --- the module's own file name ---

// A GetModuleFileNameA that fails, as the platform may, leaving its buffer as it found it: here
// full of text, as an uninitialised buffer may be.
DWORD WINAPI FailModuleFileName(HMODULE, LPSTR buffer, DWORD size)
{
    if (buffer && size > 0)
        memset(buffer, 'Z', size);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
}

// The module cannot learn its own file name: it gets the empty name and runs without settings
// file and log, as for a path that does not fit, and the rest works. Its start-up box then has an
// empty caption, not text from a buffer the platform left behind.
TEST_F(FaultTest, ModuleFileNameUnavailable)
{
    WriteSettings("[varimond]\r\nLogging=1\r\nAdjustTrimIncrements=0\r\n");
    for (bool withWindow : {true, false}) {
        SCOPED_TRACE(withWindow ? "with the simulator's window" : "without it");
        standin::ClearRecords();
        LoadModule("varimond.dll", withWindow);
        standin::CountedImport* fileName =
            standin::CountModuleImport(standin::ModuleHandle(), "KERNEL32.dll", "GetModuleFileNameA");
        ASSERT_NE(nullptr, fileName);
        fileName->target = reinterpret_cast<void*>(FailModuleFileName);
        InitModule();
        EXPECT_EQ(1, fileName->calls);
        if (withWindow) {
            standin::Send(WM_NCPAINT, 1);
            EXPECT_TRUE(AdjustChecked()) << "the settings file is not read";
            LoadTwentyDegreeAircraft();
            EXPECT_EQ(StepSends(204), TrimUpStep());
            EXPECT_EQ(0u, standin::Recorded().boxes.size());
        } else {
            ASSERT_EQ(1u, standin::Recorded().boxes.size());
            EXPECT_EQ("", standin::Recorded().boxes[0].caption);
            EXPECT_EQ("FS Window NOT found - Module  won't work", standin::Recorded().boxes[0].text);
        }
        StopModule();
        standin::DestroyMainWindow();
        // Nothing of the module's files: no log, the settings file as it was.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SimPath("modules\\varimond.log").c_str()));
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SimPath("modules\\.log").c_str()));
        EXPECT_EQ("[varimond]\r\nLogging=1\r\nAdjustTrimIncrements=0\r\n", ReadSettings());
    }
}

// --- the tick timer ---

UINT_PTR WINAPI RefuseTimer(HWND, UINT_PTR, UINT, TIMERPROC) { return 0; }

// The platform refuses the tick timer: the module asks once and runs without ticks of its own;
// the menu, the switches and the trim keys work, and a key taken over is applied at the next
// timer message the host's own timers bring.
TEST_F(FaultTest, RefusedTickTimer)
{
    WriteSettings("[varimond]\r\nLogging=1\r\n");
    LoadModule();
    standin::CountedImport* setTimer =
        standin::CountModuleImport(standin::ModuleHandle(), "USER32.dll", "SetTimer");
    ASSERT_NE(nullptr, setTimer);
    setTimer->target = reinterpret_cast<void*>(RefuseTimer);
    standin::CountedImport* killTimer =
        standin::CountModuleImport(standin::ModuleHandle(), "USER32.dll", "KillTimer");
    ASSERT_NE(nullptr, killTimer);
    InitModule();
    standin::Send(WM_NCPAINT, 1);
    EXPECT_TRUE(AdjustChecked());
    LoadTwentyDegreeAircraft();
    EXPECT_EQ(StepSends(204), TrimUpStep());    // the tick here is the host's own timer message
    EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdAdjustTrimIncrements));
    EXPECT_FALSE(AdjustChecked());
    EXPECT_EQ(0u, standin::Recorded().boxes.size());
    StopModule();
    EXPECT_EQ(1, setTimer->calls) << "asked once, never again";
    EXPECT_EQ(0, killTimer->calls) << "no timer of the module's to end";
}

}  // namespace
