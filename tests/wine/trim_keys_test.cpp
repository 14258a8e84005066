// The trim controller's key steps and wheel turns, and the options that switch them, with the
// release module in the stand-in host (20 degree trim limit unless a test says otherwise).
#include <windows.h>

#include "aircraft_files.h"
#include "fixture.h"
#include "import_patch.h"

namespace {

const double kLimit20 = 0.3490658503988659;

std::vector<int32_t> Values(int32_t event)
{
    std::vector<int32_t> values;
    for (const standin::SentEvent& sent : standin::Recorded().events) {
        if (sent.event == event)
            values.push_back(sent.value);
    }
    return values;
}

size_t HostKeyNotifications()
{
    size_t count = 0;
    for (const standin::NotificationSeen& seen : standin::Recorded().notifications)
        count += seen.kind == NotifyEvent ? 1 : 0;
    return count;
}

LRESULT Wheel(int delta, WORD keys = 0, bool newMessageTime = true)
{
    if (newMessageTime)
        standin::AdvanceMessageTime();
    return standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<int16_t>(delta)), 0);
}

void SetInhibit(int32_t value)
{
    int32_t raw[2] = {value, 0};
    standin::SetVariableRaw(VarTrimInhibit, 1, raw);
}

}  // namespace

class TrimTest : public ModuleTest {
protected:
    // Starts the module with these settings and loads a 20 degree aircraft (unless told not to).
    void Start(const std::string& settings = "", bool loadAircraft = true)
    {
        WriteSettings("[varimond]\r\nLogging=1\r\n" + settings);
        WriteAircraft("c172", SampleAirFile(20.0), SampleAircraftCfg("Cessna", -1));
        StartModule();
        if (loadAircraft)
            LoadAircraft("c172");
        standin::ClearRecords();
    }
};

TEST_F(TrimTest, TrimKeysStepAQuarterDegreeAtTheNextTick)
{
    Start();
    struct Case { double trimBefore; std::vector<int32_t> keys; int32_t expected; };
    const Case cases[] = {
        {0.0, {EventTrimUp}, 204},
        {0.0, {EventTrimDown}, -204},
        {kLimit20, {EventTrimUp}, 16587},                 // beyond the limit, as computed
        {-kLimit20, {EventTrimDown}, -16587},
        {0.0, {EventTrimDown, EventTrimUp}, 204},         // one step, the later key's
        {0.0, {EventTrimUp, EventTrimUp, EventTrimDown}, -204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "trim " << c.trimBefore << ", " << c.keys.size() << " keys");
        standin::SetVariable(VarTrimDeflection, c.trimBefore);
        standin::ClearRecords();
        for (int32_t key : c.keys)
            EXPECT_EQ(0, standin::KeyEvent(key)) << "taken over: the host gets 0";
        EXPECT_EQ(0u, HostKeyNotifications());
        EXPECT_TRUE(standin::Recorded().events.empty()) << "nothing before the tick";
        standin::Tick();
        EXPECT_EQ(std::vector<int32_t>{c.expected}, Values(EventTrimSet));
        EXPECT_EQ(1u, standin::Recorded().events.size());
        standin::Tick();
        EXPECT_EQ(1u, standin::Recorded().events.size()) << "the key is applied once";
    }
}

TEST_F(TrimTest, TrimKeysPassWhenTheOptionIsOffOrTrimIsInhibited)
{
    Start("AdjustTrimIncrements=0\r\n");
    for (int32_t key : {EventTrimUp, EventTrimDown})
        EXPECT_EQ(standin::kHostNotifyResult, standin::KeyEvent(key));
    EXPECT_EQ(2u, HostKeyNotifications());
    standin::Send(WM_COMMAND, 44446);    // on again
    SetInhibit(1);
    for (int32_t key : {EventTrimUp, EventTrimDown})
        EXPECT_EQ(standin::kHostNotifyResult, standin::KeyEvent(key));
    EXPECT_EQ(4u, HostKeyNotifications());
    // Other events pass whatever the options.
    SetInhibit(0);
    EXPECT_EQ(standin::kHostNotifyResult, standin::KeyEvent(65706));
    EXPECT_EQ(5u, HostKeyNotifications());
    standin::Tick(3);
    EXPECT_TRUE(standin::Recorded().events.empty());
}

TEST_F(TrimTest, WheelNotchesMoveTheTrimAtOnce)
{
    Start("TrimWithMouseWheel=1\r\n");
    struct Case { int delta; int32_t expected; };
    const Case cases[] = {{120, -204}, {-120, 204}, {30, -51}, {-240, 409}, {1, -1}};
    for (const Case& c : cases) {
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::ClearRecords();
        EXPECT_EQ(0, Wheel(c.delta)) << c.delta;
        EXPECT_EQ(std::vector<int32_t>{c.expected}, Values(EventTrimSet)) << "delta " << c.delta;
        EXPECT_EQ(0u, standin::Recorded().hostMessages) << "consumed: delta " << c.delta;
    }
}

TEST_F(TrimTest, WheelPassesWithModifiersOptionOffInhibitOrSameMessageTime)
{
    Start("TrimWithMouseWheel=1\r\n");
    // Shift, Ctrl or a mouse button: the host's. The message time is noted all the same, so the
    // same message without modifiers right after (same time) is not taken either.
    for (WORD keys : {MK_SHIFT, MK_CONTROL, MK_LBUTTON, MK_RBUTTON, MK_MBUTTON}) {
        standin::ClearRecords();
        Wheel(120, keys);
        EXPECT_EQ(1u, standin::Recorded().hostMessages) << keys;
        EXPECT_EQ(static_cast<UINT>(WM_MOUSEWHEEL), standin::Recorded().lastHostMessage) << keys;
        Wheel(120, 0, false);
        EXPECT_EQ(2u, standin::Recorded().hostMessages) << keys;
        EXPECT_TRUE(standin::Recorded().events.empty()) << keys;
    }
    // The same wheel message seen twice: the second goes to the host.
    standin::ClearRecords();
    EXPECT_EQ(0, Wheel(120));
    Wheel(120, 0, false);
    EXPECT_EQ(1u, Values(EventTrimSet).size());
    EXPECT_EQ(1u, standin::Recorded().hostMessages);

    SetInhibit(1);
    standin::ClearRecords();
    Wheel(120);
    EXPECT_TRUE(standin::Recorded().events.empty());
    EXPECT_EQ(1u, standin::Recorded().hostMessages);

    SetInhibit(0);
    standin::Send(WM_COMMAND, 44447);    // wheel trim off
    standin::ClearRecords();
    Wheel(120);
    Wheel(120, 0, false);
    EXPECT_TRUE(standin::Recorded().events.empty());
    EXPECT_EQ(2u, standin::Recorded().hostMessages);
}

// Before the first aircraft there is no trim limit: keys and wheel are still taken over as
// usual, but no command is sent (it would be a division by zero).
TEST_F(TrimTest, NothingIsSentWithoutATrimLimit)
{
    Start("TrimWithMouseWheel=1\r\n", false);
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp));
    standin::Tick();
    EXPECT_EQ(0, Wheel(120));
    EXPECT_TRUE(standin::Recorded().events.empty());
    EXPECT_EQ(0u, HostKeyNotifications());
    EXPECT_EQ(0u, standin::Recorded().hostMessages - standin::Recorded().hostTimerMessages);
    // The key was used up by its tick: after the aircraft arrives, nothing is left to send.
    LoadAircraft("c172");
    standin::Tick();
    EXPECT_TRUE(standin::Recorded().events.empty());
    standin::KeyEvent(EventTrimDown);
    standin::Tick();
    EXPECT_EQ(std::vector<int32_t>{-204}, Values(EventTrimSet));
}

// The tick rate asked of the platform follows TrimFrequency: seen by redirecting the module's
// import of SetTimer before InitModule.
namespace {
struct TimerRequest { HWND window; UINT_PTR id; UINT interval; TIMERPROC procedure; };
TimerRequest timerRequest;
standin::CountedImport* setTimer = nullptr;
UINT_PTR WINAPI RecordSetTimer(HWND window, UINT_PTR id, UINT interval, TIMERPROC procedure)
{
    timerRequest = {window, id, interval, procedure};
    return reinterpret_cast<decltype(&SetTimer)>(setTimer->real)(window, id, interval, procedure);
}
}  // namespace

TEST_F(TrimTest, TickTimerFollowsTrimFrequency)
{
    struct Case { const char* setting; UINT interval; };
    const Case cases[] = {{nullptr, 50}, {"", 50}, {"TrimFrequency=5\r\n", 100}, {"TrimFrequency=0\r\n", 100},
                          {"TrimFrequency=-3\r\n", 100}, {"TrimFrequency=30\r\n", 33},
                          {"TrimFrequency=2000\r\n", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(no settings file)");
        if (c.setting)
            WriteSettings(std::string("[varimond]\r\n") + c.setting);
        else
            DeleteFileA(SimPath("modules\\varimond.ini").c_str());
        LoadModule();
        setTimer = standin::CountModuleImport(standin::ModuleHandle(), "USER32.dll", "SetTimer");
        ASSERT_NE(nullptr, setTimer);
        setTimer->target = reinterpret_cast<void*>(RecordSetTimer);
        timerRequest = TimerRequest();
        InitModule();
        EXPECT_EQ(1, setTimer->calls);
        EXPECT_EQ(standin::MainWindow(), timerRequest.window);
        EXPECT_EQ(0u, timerRequest.id);
        EXPECT_EQ(nullptr, timerRequest.procedure);
        EXPECT_EQ(c.interval, timerRequest.interval);
        StopModule();
        KillTimer(standin::MainWindow(), 0);
    }
}

TEST_F(TrimTest, StartLogsTheThreeMenuEntries)
{
    Start();
    StopModule();
    std::vector<std::string> lines = LogLines();
    std::vector<std::string> adding;
    for (const std::string& line : lines) {
        if (line.find("Adding menu") != std::string::npos)
            adding.push_back(line);
    }
    EXPECT_EQ(std::vector<std::string>(
                  {"varimond:Adding menu &Modules|&Varimond|Trim &Button... at position 0",
                   "varimond:Adding menu &Modules|&Varimond|&Adjust Trim Increments at position 1",
                   "varimond:Adding menu &Modules|&Varimond|Trim with &Mouse Wheel at position 2"}),
              adding);
}
