// The trim controller's key steps and wheel turns, and the options that switch them, with the
// release module in the stand-in host (20 degree trim limit unless a test says otherwise).
#include <windows.h>

#include <algorithm>

#include "aircraft_files.h"
#include "fixture.h"
#include "import_patch.h"

namespace {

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
        {kTwentyDegrees, {EventTrimUp}, 16587},                 // beyond the limit, as computed
        {-kTwentyDegrees, {EventTrimDown}, -16587},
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
        EXPECT_EQ(std::vector<int32_t>{c.expected}, SentValues(EventTrimSet));
        EXPECT_EQ(1u, standin::Recorded().events.size());
        standin::Tick();
        EXPECT_EQ(1u, standin::Recorded().events.size()) << "the key is applied once";
    }
}

// A broken flight model with a tiny but positive limit makes every step a huge command: it goes out
// as the largest command of its sign, never as one of the other sign.
TEST_F(TrimTest, TinyLimitSaturatesCommandsWithoutChangingTheirSign)
{
    Start("TrimWithMouseWheel=1\r\n", false);
    for (double limit : {1e-9, 4.9e-324}) {
        SCOPED_TRACE(testing::Message() << ".air limit " << limit);
        WriteAircraft("broken", SampleAirFile(limit), SampleAircraftCfg("Broken", -1));
        LoadAircraft("broken");
        EXPECT_EQ(StepSends(2147483647), TrimUpStep());
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::ClearRecords();
        standin::KeyEvent(EventTrimDown);
        standin::Tick();
        EXPECT_EQ(EventList({{EventTrimSet, -2147483647 - 1}}), SentEvents());
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::ClearRecords();
        standin::AdvanceMessageTime();
        standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<int16_t>(-120)), 0);
        EXPECT_EQ(EventList({{EventTrimSet, 2147483647}}), SentEvents()) << "a notch toward the pilot";
    }
}

// A trim key taken over gives the host 0 and never reaches its handler, and the next tick sends
// the step. With the option off, while the trim is inhibited, and for other events, the host's
// handler gets the event and its result comes back; for a trim key the host makes its own step
// (a 32nd of its limit, here 16 degrees), and the tick sends nothing.
TEST_F(TrimTest, TrimKeysTakenOverOrPassedOn)
{
    struct Case {
        const char* settings;
        bool inhibited;
        int32_t event;
        bool takenOver;
        int32_t step;    // EventTrimSet value the tick sends, for a key taken over
    };
    const Case cases[] = {
        {"", false, EventTrimUp, true, 204},
        {"", false, EventTrimDown, true, -204},
        {"", true, EventTrimUp, false, 0},
        {"", true, EventTrimDown, false, 0},
        {"", false, EventTrimSet, false, 0},
        {"", false, 65608, false, 0},
        {"AdjustTrimIncrements=0\r\n", false, EventTrimUp, false, 0},
        {"AdjustTrimIncrements=0\r\n", false, EventTrimDown, false, 0},
        {"AdjustTrimIncrements=1\r\n", false, EventTrimUp, true, 204},
    };
    const double hostStep = Radians(16.0) * standin::kHostKeyStepShare;
    std::string settings = "(not started)";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "settings \"" << c.settings << "\", inhibit "
                                        << c.inhibited << ", event " << c.event);
        if (settings != c.settings) {
            StopModule();
            Start(c.settings, false);
            LoadAircraft("c172", 16.0);
            settings = c.settings;
        }
        SetTrimInhibit(c.inhibited);
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::SetHostNotifyResult(7);
        standin::ClearRecords();
        int32_t result = standin::KeyEvent(c.event);
        const auto& seen = standin::Recorded().notifications;
        if (c.takenOver) {
            EXPECT_EQ(0, result);
            EXPECT_EQ(0u, seen.size());
        } else {
            EXPECT_EQ(7, result);
            ASSERT_EQ(1u, seen.size());
            EXPECT_EQ(NotifyEvent, seen[0].kind);
            EXPECT_EQ(c.event, seen[0].code);
        }
        double hostTrim = 0.0;
        if (!c.takenOver && c.event == EventTrimUp)
            hostTrim = hostStep;
        if (!c.takenOver && c.event == EventTrimDown)
            hostTrim = -hostStep;
        EXPECT_NEAR(hostTrim, standin::Variable(VarTrimDeflection), 1e-12);
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::Tick();
        EXPECT_EQ(c.takenOver ? EventList({{EventTrimSet, c.step}}) : EventList(), SentEvents());
    }
    SetTrimInhibit(false);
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
        EXPECT_EQ(std::vector<int32_t>{c.expected}, SentValues(EventTrimSet)) << "delta " << c.delta;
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
    EXPECT_EQ(1u, SentValues(EventTrimSet).size());
    EXPECT_EQ(1u, standin::Recorded().hostMessages);

    SetTrimInhibit(true);
    standin::ClearRecords();
    Wheel(120);
    EXPECT_TRUE(standin::Recorded().events.empty());
    EXPECT_EQ(1u, standin::Recorded().hostMessages);

    SetTrimInhibit(false);
    standin::Send(WM_COMMAND, CmdTrimWithMouseWheel);    // wheel trim off
    standin::ClearRecords();
    Wheel(120);
    Wheel(120, 0, false);
    EXPECT_TRUE(standin::Recorded().events.empty());
    EXPECT_EQ(2u, standin::Recorded().hostMessages);
}

// While there is no usable trim limit (before the first aircraft, or after an aircraft whose
// limit is not a positive number) the module cannot scale a command, so the simulator keeps its
// own trim: keys and wheel reach it unchanged, and the first of them is logged once per
// aircraft. An aircraft with a usable limit takes them over again.
TEST_F(TrimTest, WithoutAUsableLimitKeysAndWheelStayTheSimulators)
{
    Start("TrimWithMouseWheel=1\r\n", false);
    WriteAircraft("broken", SampleAirFile(-20.0), SampleAircraftCfg("Broken", -1));
    struct Case {
        const char* aircraft;    // null: none loaded yet
        bool takenOver;
        std::vector<int32_t> events;    // a trim-up key, a wheel notch away from the pilot
    };
    const Case cases[] = {
        {nullptr, false, {}},
        {"broken", false, {}},
        {"c172", true, {204, -204}},
        {"broken", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aircraft ? c.aircraft : "before the first aircraft");
        if (c.aircraft)
            LoadAircraft(c.aircraft);
        for (int round = 0; round < 2; ++round) {
            standin::SetVariable(VarTrimDeflection, 0.0);
            standin::ClearRecords();
            int32_t keyResult = standin::KeyEvent(EventTrimUp);
            standin::Tick();
            standin::SetVariable(VarTrimDeflection, 0.0);
            LRESULT wheelResult = Wheel(120);
            const uint64_t wheelsAtHost =
                standin::Recorded().hostMessages - standin::Recorded().hostTimerMessages;
            EXPECT_EQ(c.takenOver ? 0 : standin::kHostNotifyResult, keyResult);
            EXPECT_EQ(c.takenOver ? 0u : 1u, HostKeyNotifications());
            EXPECT_EQ(c.takenOver ? 0u : 1u, wheelsAtHost) << "wheel result " << wheelResult;
            EXPECT_EQ(c.events, SentValues(EventTrimSet));
        }
    }
    StopModule();
    // Once for the time before the first aircraft and once for each unusable aircraft, however
    // many keys and notches followed.
    std::vector<std::string> log = LogLines();
    EXPECT_EQ(3, std::count(log.begin(), log.end(),
                            "varimond:No usable elevator trim limit: trim keys and wheel left to "
                            "the simulator"))
        << Listed(log);
}

// The tick rate asked of the platform follows TrimFrequency: seen by redirecting the module's
// import of SetTimer before InitModule. The table of rates is the native TickIntervalMilliseconds
// test; here that the setting reaches SetTimer.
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
    const Case cases[] = {{nullptr, 50}, {"TrimFrequency=30\r\n", 33}};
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
    }
}

TEST_F(TrimTest, StartLogsTheThreeMenuEntries)
{
    Start();
    StopModule();
    EXPECT_EQ(std::vector<std::string>(
                  {"Adding menu " + std::string(kTrimButtonMenuPath) + " at position 0",
                   "Adding menu " + std::string(kAdjustTrimIncrementsMenuPath) + " at position 1",
                   "Adding menu " + std::string(kTrimWithMouseWheelMenuPath) + " at position 2"}),
              LoggedMessages({"Adding menu"}));
}
