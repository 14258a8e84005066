// The trim keys and the wheel through the host, with the release module in the stand-in host (20
// degree trim limit unless a test says otherwise): the paths of a key event and of a wheel message,
// the settings that shape them, and what the aircraft's limit makes of them. Every case of the
// trim's decisions is in the native trim machine tests; here that the real host's inputs reach
// them and their outputs reach the host.
#include <windows.h>

#include <algorithm>

#include "aircraft_file_writer.h"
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

class TrimTest : public ModuleTest {};

// TrimStepDegrees sets the step of a trim key and of a wheel notch: a plain decimal number (a
// whole number or one with a point) from 0.01 to 5 is used; any other text leaves the standard
// step, 0.25 (the same commands as without the key, bit for bit), and the log says so with the
// text as written. Empty is absent.
TEST_F(TrimTest, TrimStepDegreesSetsTheStep)
{
    struct Case {
        const char* value;    // null: no such key
        int32_t step;         // the command of one step up from 0 at the 20 degree limit
        bool refused;
    };
    const Case cases[] = {
        {nullptr, 204, false}, {"", 204, false},        {"0.25", 204, false},
        {"0.5", 409, false},   {" 1.0 ", 819, false},   {"0.01", 8, false},
        {"5.0", 4095, false},  {"5.", 4095, false},     {".5", 409, false},
        {"5", 4095, false},    {"1", 819, false},       {" 2 ", 1638, false},
        {"0", 204, true},      {"7", 204, true},        {"6", 204, true},
        {"0,5", 204, true},    {"1.5abc", 204, true},   {"abc", 204, true},
        {"5.01", 204, true},   {"0.009", 204, true},    {"-0.5", 204, true},
        {"1e-1", 204, true},   {"0.5.0", 204, true},    {"0.0", 204, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? std::string("TrimStepDegrees=") + c.value : "no TrimStepDegrees");
        StartFlying(std::string("TrimWithMouseWheel=1\r\n") +
              (c.value ? "TrimStepDegrees=" + std::string(c.value) + "\r\n" : ""));
        EXPECT_EQ(StepSends(c.step), TrimUpStep());
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::ClearRecords();
        Wheel(120);
        EXPECT_EQ(EventList({{EventTrimSet, -c.step}}), SentEvents()) << "one notch away";
        StopModule();
        std::vector<std::string> refusals = LoggedMessages({"TrimStepDegrees="});
        if (c.refused) {
            std::string written = c.value;
            EXPECT_EQ(std::vector<std::string>{"TrimStepDegrees=" + written +
                                               " is not a step from 0.01 to 5 degrees: 0.25 used"},
                      refusals);
        } else {
            EXPECT_EQ(std::vector<std::string>(), refusals);
        }
    }
}

// ShowTrimPosition: off by default, and then a step or a notch shows nothing. On, a key step and
// a wheel notch each show the trim they set, in display mode 4 (the host's mode 3, flag 1).
TEST_F(TrimTest, ShowTrimPositionAfterEachStep)
{
    StartFlying("TrimWithMouseWheel=1\r\n");
    TrimUpStep();
    Wheel(120);
    EXPECT_EQ(0u, standin::Recorded().texts.size()) << "shown without ShowTrimPosition";
    StopModule();

    StartFlying("TrimWithMouseWheel=1\r\nShowTrimPosition=1\r\n");
    TrimUpStep();
    standin::SetVariable(VarTrimDeflection, 0.0);
    Wheel(-240);
    EXPECT_EQ(std::vector<std::string>(
                  {"Varimond: Trim 0.25 deg nose up", "Varimond: Trim 0.50 deg nose up"}),
              ShownTexts());
    for (const standin::ShownText& shown : standin::Recorded().texts) {
        EXPECT_EQ(3, shown.hostMode) << shown.text;
        EXPECT_EQ(1, shown.flag) << shown.text;
    }
}

// No key step or wheel notch passes the aircraft's limit: one that would sends the limit. Steps
// of 5 degrees on a 2 degree aircraft each send 16383 (the limit), and a step up at the limit too.
TEST_F(TrimTest, StepsStayWithinTheAircraftsLimit)
{
    StartFlying("TrimWithMouseWheel=1\r\nTrimStepDegrees=5.0\r\n", WithoutAircraft());
    WriteAircraft("small", SampleAirFile(2.0), SampleAircraftCfg("Small", -1));
    LoadAircraft("small", 2.0);
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::ClearRecords();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, standin::KeyEvent(EventTrimUp));
        standin::Tick();
    }
    Wheel(-120);
    EXPECT_EQ(std::vector<int32_t>({16383, 16383, 16383, 16383}), SentValues(EventTrimSet));
    Wheel(240);
    EXPECT_EQ(-16383, SentValues(EventTrimSet).back());
    StopModule();

    StartFlying("");
    standin::SetVariable(VarTrimDeflection, kTwentyDegrees);
    standin::ClearRecords();
    standin::KeyEvent(EventTrimUp);
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimSet, 16383}}), SentEvents()) << "a step up at the limit";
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
            StartFlying(c.settings, WithoutAircraft());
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

// A wheel message is consumed (the host gets 0 and never sees it) and its command sent at once.
// Small deltas, as a high-resolution wheel or a touchpad sends them, add up to whole steps: 120
// messages of delta 1 move the trim one step (204.79 units) within one unit, either way.
TEST_F(TrimTest, WheelMessagesMoveTheTrimAtOnceAndAddUp)
{
    StartFlying("TrimWithMouseWheel=1\r\n");
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::ClearRecords();
    EXPECT_EQ(0, Wheel(120));
    EXPECT_EQ(EventList({{EventTrimSet, -204}}), SentEvents());
    EXPECT_EQ(0u, standin::Recorded().hostMessages);
    for (int direction : {1, -1}) {
        SCOPED_TRACE(direction > 0 ? "away from the pilot" : "toward the pilot");
        standin::SetVariable(VarTrimDeflection, 0.0);
        standin::ClearRecords();
        for (int i = 0; i < 120; ++i)
            Wheel(direction);
        std::vector<int32_t> sent = SentValues(EventTrimSet);
        ASSERT_EQ(120u, sent.size());
        EXPECT_EQ(-204 * direction, sent.back());
        EXPECT_EQ(0u, standin::Recorded().hostMessages);
    }
}

TEST_F(TrimTest, WheelPassesWithModifiersOptionOffInhibitOrSameMessageTime)
{
    StartFlying("TrimWithMouseWheel=1\r\n");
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

// While there is no usable trim limit (before the first aircraft, after an aircraft whose limit
// is not a positive number, or whose files give none, also after one that had a limit) the module
// cannot scale a command, so the simulator keeps its own trim: keys and wheel reach it unchanged,
// and the first of them is logged once per aircraft. An aircraft with a usable limit takes them
// over again.
TEST_F(TrimTest, WithoutAUsableLimitKeysAndWheelStayTheSimulators)
{
    StartFlying("TrimWithMouseWheel=1\r\n", WithoutAircraft());
    WriteAircraft("broken", SampleAirFile(-20.0), SampleAircraftCfg("Broken", -1));
    WriteAircraft("bare", BuildAirFile({{0x0300, std::vector<uint8_t>(16, 1)}}),
                  SampleAircraftCfg("Bare", -1));
    struct Case {
        const char* aircraft;    // null: none loaded yet
        bool takenOver;
        std::vector<int32_t> events;    // a trim-up key, a wheel notch away from the pilot
    };
    const Case cases[] = {
        {nullptr, false, {}},
        {"broken", false, {}},
        {"c172", true, {204, -204}},
        {"bare", false, {}},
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
    // Once for the time before the first aircraft and once for each aircraft without a usable
    // limit, however many keys and notches followed.
    std::vector<std::string> log = LogLines();
    EXPECT_EQ(4, std::count(log.begin(), log.end(),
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
    const Case cases[] = {{nullptr, 50},
                          {"TrimFrequency=30\r\n", 33},
                          {"TrimFrequency=5\r\n", 100},
                          {"TrimFrequency=1000\r\n", 10},      // the platform's finest
                          {"TrimFrequency=25.5\r\n", 40},      // the number it begins with
                          {"TrimFrequency=abc\r\n", 100},
                          {"TrimFrequency=25 ; a comment\r\n", 40}};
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

TEST_F(TrimTest, StartLogsTheNineMenuEntries)
{
    StartFlying("");
    StopModule();
    std::vector<std::string> expected;
    for (const char* path : kMenuPaths)
        expected.push_back("Adding menu " + std::string(path) + " at position " +
                           std::to_string(expected.size()));
    EXPECT_EQ(expected, LoggedMessages({"Adding menu"}));
}
