// The trim button through the host: a hold, a capture of a new trim button, the trim button's
// settings and its stick, with the release module in the stand-in host and joysticks of the
// scriptable DirectInput (20 degree trim limit). Every case of the trim's decisions (holds and
// their ends, keys held back, the texts) is in the native trim machine tests; here that the
// host's ticks, messages and notifications reach them and their outputs reach the host.
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include <algorithm>

#include "../../src/frame/frame_settings.h"
#include "../../src/trim/trim_settings.h"
#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

std::string TrimButtonSetting(const std::string& iniPath)
{
    char value[32];
    GetPrivateProfileStringA("varimond", "TrimButton", "(none)", value, sizeof value, iniPath.c_str());
    return value;
}

}  // namespace

class TrimHoldTest : public JoystickModuleTest {
protected:
    void Button(int joystick, int button, bool down)
    {
        ASSERT_TRUE(Dinput().SetButton(joystick, button, down ? 0x80 : 0));
    }
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
};

// The trim follows the elevator travel since the press: the first tick takes the deflections,
// each further tick sends one command; the release ends the hold without an event.
TEST_F(TrimHoldTest, HoldDrivesTheTrimFromTheElevatorTravel)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0003\r\n");
    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::SetVariable(VarTrimDeflection, 0.05);
    Button(0, 3, true);
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents()) << "the press itself sends nothing";
    standin::Tick();
    standin::SetVariable(VarElevatorDeflection, 0.2);
    standin::Tick();
    // d = 0.1 - 0.1 - 0.05, then 0.2 - 0.1 - 0.05: the trim at the press less the travel.
    EXPECT_EQ(EventList({{EventTrimHoldSet, -2346}, {EventTrimHoldSet, 2346}}), SentEvents());
    EXPECT_NEAR(-0.05, standin::Variable(VarTrimDeflection), 1e-4);
    Button(0, 3, false);
    standin::ClearRecords();
    standin::Tick(3);
    EXPECT_EQ(EventList(), SentEvents());
}

// A new aircraft ends a running hold: its deflections at the press are the old aircraft's. Nothing
// is sent for the load, a key taken over during the hold is dropped, and with the button still
// down the next tick begins a new hold with the new aircraft's deflections.
TEST_F(TrimHoldTest, AircraftLoadEndsTheHold)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0003\r\n");
    standin::SetVariable(VarElevatorDeflection, 0.0);
    standin::SetVariable(VarTrimDeflection, Radians(10.0));
    Button(0, 3, true);
    standin::Tick(2);
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp)) << "taken over during a hold";
    WriteAircraft("small", SampleAirFile(5.0), SampleAircraftCfg("Small", -1));
    LoadAircraft("small", 5.0);
    standin::SetVariable(VarTrimDeflection, 0.0);    // the new aircraft's trim; elevator untouched
    standin::ClearRecords();
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents()) << "the first tick after the load begins a new hold";
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimHoldSet, 0}}), SentEvents()) << "the trim stays where it is";
    EXPECT_EQ(0.0, standin::Variable(VarTrimDeflection));
    Button(0, 3, false);
    standin::ClearRecords();
    standin::Tick(3);
    EXPECT_EQ(EventList(), SentEvents()) << "the key taken over during the first hold was dropped";
}

// A capture through the host: the menu command shows the prompt, the trim keys go on stepping at
// their ticks meanwhile, the next new press is saved and named on screen. The press that chose the
// button holds nothing: kept down while the stick moves, the trim stays and the result stays on
// screen (ShowTrimPosition would replace it at a hold's end); released and pressed again, it holds.
TEST_F(TrimHoldTest, CaptureStoresTheNextNewPress)
{
    Attach({"Stick", "Throttle quadrant"});
    StartFlying("TrimButton=0000\r\nShowTrimPosition=1\r\n");
    standin::Send(WM_COMMAND, CmdTrimButton);
    ASSERT_EQ(1u, standin::Recorded().texts.size());
    EXPECT_EQ(kCapturePrompt, standin::Recorded().texts[0].text);

    // Three trim keys during the capture: three steps, each at its tick.
    standin::SetVariable(VarTrimDeflection, 0.0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, standin::KeyEvent(EventTrimDown));
        standin::Tick();
    }
    EXPECT_EQ(std::vector<int32_t>({-204, -408, -612}), SentValues(EventTrimSet));
    EXPECT_EQ("0000", TrimButtonSetting(Ini()));

    Button(1, 5, true);
    standin::Tick();
    const std::string result = "Varimond: Trim Button is Button #5 on joystick Throttle quadrant";
    EXPECT_EQ(std::vector<std::string>({kCapturePrompt, result}), ShownTexts());
    EXPECT_EQ(3, standin::Recorded().texts.back().hostMode);
    EXPECT_EQ(1, standin::Recorded().texts.back().flag);
    EXPECT_EQ("0105", TrimButtonSetting(Ini()));
    standin::ClearRecords();

    // Still down from the choice while the stick moves: nothing is sent, the result stays.
    for (double elevator : {0.1, 0.2, 0.3}) {
        standin::SetVariable(VarElevatorDeflection, elevator);
        standin::Tick();
    }
    Button(1, 5, false);
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents());
    EXPECT_EQ(std::vector<std::string>(), ShownTexts());

    // Pressed again: the next tick begins a hold, the one after sends.
    Button(1, 5, true);
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents());
    standin::Tick();
    ASSERT_EQ(1u, standin::Recorded().events.size());
    EXPECT_EQ(EventTrimHoldSet, standin::Recorded().events[0].event);
}

// A hat's direction is a button: a menu capture takes the direction the hat comes to rest on (not
// the diagonal it went by), saves its code with the stick, and at the next start the settings
// give it back; held, it holds the trim, on a diagonal beside it too, and centred it lets go.
TEST_F(TrimHoldTest, HatDirectionIsCapturedSavedAndHolds)
{
    Attach({"Stick"});
    ASSERT_TRUE(Dinput().SetHatCount(0, 2));
    StartFlying("TrimButton=ffff\r\n");
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick(2);    // acquired, then the starting state
    ASSERT_TRUE(Dinput().SetHat(0, 1, 31500));    // hat 1 pushed up-left: no choice yet
    standin::Tick(2);
    EXPECT_EQ(kCapturePrompt, ShownTexts().back());
    ASSERT_TRUE(Dinput().SetHat(0, 1, 27000));    // at rest on left
    standin::Tick();
    EXPECT_EQ("Varimond: Trim Button is Hat #1 left on joystick Stick", ShownTexts().back());
    EXPECT_EQ("0087", TrimButtonSetting(Ini()));
    ASSERT_TRUE(Dinput().SetHat(0, 1, SDI_HAT_CENTRED));
    standin::Tick();
    StopModule();
    EXPECT_NE(std::string::npos, ReadSettings().find("TrimButton=0087\r\nTrimButtonJoystick=Stick"))
        << Visible(ReadSettings());

    StartModule();
    LoadTwentyDegreeAircraft();
    standin::Tick();    // the device's first read after the start asks for its acquisition
    standin::ClearRecords();
    struct Step { const char* what; unsigned long position; size_t holdCommands; };
    const Step steps[] = {
        {"right: another direction", 9000, 0},
        {"left: the hold begins, then sends", 27000, 1},
        {"down-left: still held", 22500, 3},
        {"centred: the hold ends", SDI_HAT_CENTRED, 3},
        {"up-left: held again", 31500, 4},
    };
    for (const Step& step : steps) {
        ASSERT_TRUE(Dinput().SetHat(0, 1, step.position));
        standin::Tick(2);
        EXPECT_EQ(step.holdCommands, SentValues(EventTrimHoldSet).size()) << step.what;
    }
    StopModule();
    EXPECT_TRUE(Contains(LoggedMessages({"Read profile: TrimButton ="}),
                         "Read profile: TrimButton = 0087(135)"))
        << Listed(LogLines());
}

// A trim key taken over just before the tick that finds the trim button down is applied at that
// tick, and the hold begins from the trim it set (the key is not lost). During the hold a wheel
// notch is the module's and sends nothing: the hold sets the trim again at its next tick.
TEST_F(TrimHoldTest, KeyBeforeAHoldAndTheWheelDuringIt)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0003\r\nTrimWithMouseWheel=1\r\n");
    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::SetVariable(VarTrimDeflection, 0.0);
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp)) << "taken over";
    Button(0, 3, true);
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimSet, 204}}), SentEvents()) << "the key, at the hold's first tick";
    standin::ClearRecords();
    standin::Tick();
    const double keyTrim = 204 / TrimCommandScale * kTwentyDegrees;
    const int32_t held = TrimCommand(-keyTrim, kTwentyDegrees);
    EXPECT_EQ(EventList({{EventTrimHoldSet, held}}), SentEvents()) << "held where the key put it";

    standin::ClearRecords();
    standin::AdvanceMessageTime();
    EXPECT_EQ(0, standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0));
    EXPECT_EQ(0u, standin::Recorded().hostMessages) << "the notch is the module's";
    EXPECT_EQ(EventList(), SentEvents()) << "and sends nothing during the hold";
    standin::Tick();
    Button(0, 3, false);
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimHoldSet, held}}), SentEvents());
    EXPECT_NEAR(keyTrim, standin::Variable(VarTrimDeflection), 1e-9);
}

// Escape ends a capture: consumed (result 0, the host never sees it), the prompt (mode 1: the
// host's mode 7 with flag 1) cleared with "-" and flag 0, the trim button and its key unchanged.
// Without a capture, before one and after it, Escape is the host's.
TEST_F(TrimHoldTest, EscapeCancelsACapture)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0002\r\n");
    standin::Send(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(1u, standin::Recorded().hostMessages) << "no capture: passed on";
    EXPECT_EQ(static_cast<UINT>(WM_KEYDOWN), standin::Recorded().lastHostMessage);

    standin::Send(WM_COMMAND, CmdTrimButton);
    ASSERT_EQ(1u, standin::Recorded().texts.size());
    const standin::ShownText prompt = standin::Recorded().texts[0];
    EXPECT_EQ(kCapturePrompt, prompt.text);
    EXPECT_EQ(7, prompt.hostMode);
    EXPECT_EQ(1, prompt.flag);
    EXPECT_EQ(0, prompt.reserved);
    standin::ClearRecords();
    EXPECT_EQ(0, standin::Send(WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_EQ(0u, standin::Recorded().hostMessages);
    ASSERT_EQ(1u, standin::Recorded().texts.size());
    const standin::ShownText cleared = standin::Recorded().texts[0];
    EXPECT_EQ("-", cleared.text);
    EXPECT_EQ(7, cleared.hostMode);
    EXPECT_EQ(0, cleared.flag);
    EXPECT_EQ(0, cleared.reserved);
    // The capture is over: the next Escape goes to the host again, a press is not captured.
    standin::Send(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(1u, standin::Recorded().hostMessages);
    Button(0, 9, true);
    standin::Tick(2);
    EXPECT_EQ("0002", TrimButtonSetting(Ini()));
    EXPECT_EQ(1u, standin::Recorded().texts.size()) << "no capture any more";
    // Button 2 is still the trim button.
    Button(0, 2, true);
    standin::Tick(2);
    EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size());
}

// Stop ends whatever the trim was doing: a capture running at DeinitModule does not outlive it into
// the next InitModule of the same process. After the restart the trim keys step at their ticks,
// and a button pressed is no capture: the trim button and its key stay as they were.
TEST_F(TrimHoldTest, StopEndsACapture)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0002\r\n");
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick();    // the capture's starting state
    standin::DeinitModule();
    standin::InitModule();
    standin::Tick();    // the device's first read after the start asks for its acquisition
    standin::ClearRecords();
    Button(0, 7, true);
    standin::Tick(2);
    EXPECT_EQ(std::vector<std::string>(), ShownTexts()) << "a capture went on";
    EXPECT_EQ("0002", TrimButtonSetting(Ini()));
    Button(0, 7, false);
    EXPECT_EQ(StepSends(204), TrimUpStep());
    Button(0, 2, true);
    standin::Tick(2);
    EXPECT_EQ(1u, SentValues(EventTrimHoldSet).size()) << "button 2 holds the trim";
}

// Every start reads every key over its built-in default: a key emptied or removed since an earlier
// start of the same process gives its default, not the value held from then. An emptied
// TrimButtonJoystick means the index alone; a removed TrimStepDegrees the standard step.
TEST_F(TrimHoldTest, EveryStartReadsEveryKeyOverTheDefaults)
{
    Attach({"Twin", "Twin"});
    StartFlying("TrimButton=0103\r\nTrimButtonJoystick=Other\r\nTrimStepDegrees=1.0\r\n");
    EXPECT_EQ(StepSends(819), TrimUpStep());
    Button(1, 3, true);
    standin::Tick(3);
    EXPECT_EQ(0u, SentValues(EventTrimHoldSet).size()) << "no joystick named Other";
    Button(1, 3, false);
    standin::DeinitModule();
    WriteSettings("[varimond]\r\nLogging=1\r\nTrimButton=0103\r\nTrimButtonJoystick=\r\n");
    standin::InitModule();
    standin::Tick();    // the devices' first reads after the start ask for their acquisition
    EXPECT_EQ(StepSends(204), TrimUpStep());
    Button(1, 3, true);
    standin::Tick(3);
    EXPECT_EQ(2u, SentValues(EventTrimHoldSet).size()) << "button 3 of joystick 1 holds the trim";
}

// A stick whose name has quotes around it keeps its trim button over a restart, though the
// profile functions drop one pair of quotes around a value when they read it; the quotes are part
// of the name, so a stick whose name differs only in them is another stick. Names up to the 255
// characters that a capture saves.
TEST_F(TrimHoldTest, QuotedStickNameFindsItsStick)
{
    struct Case { std::string quoted, plain; };
    const Case cases[] = {
        {"\"Quoted Stick\"", "Quoted Stick"},
        {"'Single'", "Single"},
        {"\"" + std::string(253, 'q') + "\"", std::string(253, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quoted.substr(0, 20));
        Dinput().Reset();
        DeleteFileA(Ini().c_str());
        Attach({c.plain.c_str(), c.quoted.c_str()});
        StartFlying("TrimButton=ffff\r\n");
        standin::Send(WM_COMMAND, CmdTrimButton);
        standin::Tick(2);    // acquired, then the starting states
        Button(1, 4, true);
        standin::Tick();
        Button(1, 4, false);
        StopModule();
        ASSERT_EQ("0104", TrimButtonSetting(Ini()));
        // The quoted stick first now: its button 4 holds the trim, the other's does not.
        const int swapped[] = {1, 0};
        ASSERT_TRUE(Dinput().SetAttached(swapped, 2));
        StartModule();
        LoadTwentyDegreeAircraft();
        standin::Tick();
        for (int joystick : {0, 1}) {
            Button(joystick, 4, true);
            standin::ClearRecords();
            standin::Tick(3);
            EXPECT_EQ(joystick == 1 ? 2u : 0u, SentValues(EventTrimHoldSet).size())
                << "button 4 of " << (joystick == 1 ? "the quoted stick" : "the other");
            Button(joystick, 4, false);
            standin::Tick();
        }
        StopModule();
    }
}

// A captured trim button is saved with its joystick's name, and at the next start it is that
// button on the joystick of that name, wherever DirectInput puts it now: after the sticks swapped
// places, and with another device added before it. With its joystick unplugged there is no trim
// button: no hold on another device's button of that number, and the log says why. The settings
// file is not rewritten at start.
TEST_F(TrimHoldTest, TrimButtonFollowsItsStick)
{
    Attach({"Stick", "Throttle quadrant"});
    StartFlying("TrimButton=ffff\r\n");
    ASSERT_LE(0, Dinput().AddJoystick("Pedals"));    // not plugged in yet: the next start sees it
    const int attachedFirst[] = {0, 1};
    ASSERT_TRUE(Dinput().SetAttached(attachedFirst, 2));
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Tick(2);    // acquired, then the starting states
    Button(1, 4, true);
    standin::Tick();
    Button(1, 4, false);
    standin::Tick();
    StopModule();
    const std::string saved = ReadSettings();
    EXPECT_NE(std::string::npos, saved.find("TrimButton=0104\r\nTrimButtonJoystick=Throttle quadrant"))
        << Visible(saved);

    struct Case {
        const char* name;
        std::vector<int> plugged;    // the joysticks DirectInput enumerates, in its order
        bool holds;                  // button 4 of the throttle quadrant holds the trim
    };
    const Case cases[] = {
        {"as saved", {0, 1}, true},
        {"the sticks swapped places", {1, 0}, true},
        {"pedals added before both", {2, 0, 1}, true},
        {"the throttle quadrant unplugged", {0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Dinput().SetAttached(c.plugged.data(), static_cast<int>(c.plugged.size())));
        for (int joystick = 0; joystick < 3; ++joystick)
            Button(joystick, 4, false);
        StartModule();
        LoadTwentyDegreeAircraft();
        standin::ClearRecords();
        standin::Tick();    // the devices' first reads ask for their acquisition
        // A stick that is not there is shown once, at the first tick.
        const std::vector<std::string> shown = ShownTexts();
        standin::Tick();
        EXPECT_EQ(c.holds ? std::vector<std::string>()
                          : std::vector<std::string>(
                                {"Varimond: Trim Button joystick \"Throttle quadrant\" is not attached"}),
                  shown);
        EXPECT_EQ(shown, ShownTexts()) << "shown again";
        if (!shown.empty()) {
            EXPECT_EQ(3, standin::Recorded().texts[0].hostMode) << "the capture result's mode";
        }
        // Button 4 of every other joystick first: never the trim button.
        for (int joystick : {0, 2})
            Button(joystick, 4, true);
        standin::ClearRecords();
        standin::Tick(3);
        EXPECT_EQ(EventList(), SentEvents()) << "a hold on another joystick's button 4";
        Button(1, 4, true);
        standin::Tick(3);
        EXPECT_EQ(c.holds ? 2u : 0u, SentValues(EventTrimHoldSet).size());
        StopModule();
        EXPECT_EQ(Visible(saved), Visible(ReadSettings())) << "the settings file was rewritten";
        const std::string notAttached =
            "Trim button's joystick \"Throttle quadrant\" is not attached: no trim button";
        EXPECT_EQ(!c.holds, Contains(LoggedMessages({"Trim button's joystick"}), notAttached))
            << Listed(LogLines());
    }
}

// Which stick's button 3 holds the trim, for three sticks attached and the settings file: of two
// joysticks of one name the saved index tells them apart; a name with blanks around it in the
// settings file is the same name; without TrimButtonJoystick, or with it empty, the index alone
// counts, as before the name was saved. A saved name that no stick has exactly finds a stick whose
// name differs only in the case of ASCII letters, as pilots type names; the saved index first, and
// an exact name anywhere wins.
TEST_F(TrimHoldTest, TrimButtonJoystickSetting)
{
    struct Case {
        std::vector<const char*> sticks;
        const char* settings;
        int holdingJoystick;    // whose button 3 holds the trim; -1: none
    };
    const std::vector<const char*> twins = {"Twin", "Twin", "Pedals"};
    const std::vector<const char*> inTwoCases = {"STICK", "Stick", "Pedals"};
    const Case table[] = {
        {twins, "TrimButton=0103\r\nTrimButtonJoystick=Twin\r\n", 1},
        {twins, "TrimButton=0003\r\nTrimButtonJoystick=Twin\r\n", 0},
        {twins, "TrimButton=0203\r\nTrimButtonJoystick=Twin\r\n", 0},    // index gone: the first Twin
        {twins, "TrimButton=0003\r\nTrimButtonJoystick=  Pedals \r\n", 2},
        {twins, "TrimButton=0003\r\nTrimButtonJoystick=Throttle\r\n", -1},
        {twins, "TrimButton=0103\r\nTrimButtonJoystick=\r\n", 1},
        {twins, "TrimButton=0203\r\n", 2},
        // exact, not at its index; in any case, its index first
        {inTwoCases, "TrimButton=0003\r\nTrimButtonJoystick=Stick\r\n", 1},
        {inTwoCases, "TrimButton=0103\r\nTrimButtonJoystick=stick\r\n", 1},
        {inTwoCases, "TrimButton=0003\r\nTrimButtonJoystick=stick\r\n", 0},
        {inTwoCases, "TrimButton=0003\r\nTrimButtonJoystick=PEDALS\r\n", 2},
        {inTwoCases, "TrimButton=0003\r\nTrimButtonJoystick=Pedal\r\n", -1},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.sticks[0] << ", " << c.sticks[1] << ", " << c.sticks[2]
                                        << ": " << c.settings);
        Dinput().Reset();
        for (const char* stick : c.sticks)
            Attach({stick});
        StartFlying(c.settings);
        for (int joystick = 0; joystick < static_cast<int>(c.sticks.size()); ++joystick) {
            Button(joystick, 3, true);
            standin::ClearRecords();
            standin::Tick(3);
            EXPECT_EQ(joystick == c.holdingJoystick ? 2u : 0u, SentValues(EventTrimHoldSet).size())
                << "button 3 of joystick " << joystick;
            Button(joystick, 3, false);
            standin::Tick();
        }
        StopModule();
    }
}

// TrimButton chooses the button that holds; none, and a value that is no button, hold nothing (a
// mistyped button is not the first stick's trigger). Codes that name no device or button are
// JoystickTest.TrimButtonCodesOutsideTheTableReadNoDevice.
TEST_F(TrimHoldTest, TrimButtonSetting)
{
    struct Case {
        const char* settings;    // null: no settings file at all
        int joystick;
        int button;
        bool holds;
    };
    const Case cases[] = {
        {nullptr, 0, 0, true},                       // the default is button 0 of joystick 0
        {"TrimButton=\r\n", 0, 0, true},             // empty counts as absent
        {"TrimButton=xyz\r\n", 0, 0, false},         // no button
        {"TrimButton=none\r\n", 0, 0, false},
        {"TrimButton=0101\r\n", 1, 1, true},
        {"TrimButton=0101 ; the pedals\r\n", 1, 1, true},
        {"TrimButton=0101\r\n", 0, 1, false},        // another joystick's button 1
        {"TrimButton=30101\r\n", 1, 1, false},       // five digits: no button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "(no settings file)");
        Dinput().Reset();
        DeleteFileA(Ini().c_str());
        Attach({"Stick", "Pedals"});
        FlightStart start;
        start.settingsFile = c.settings != nullptr;
        StartFlying(c.settings ? c.settings : "", start);
        Button(c.joystick, c.button, true);
        standin::Tick(3);
        EXPECT_EQ(c.holds ? 2u : 0u, SentValues(EventTrimHoldSet).size());
        StopModule();
    }
}

// The sample settings file shipped to pilots: with it the module behaves as with no settings file
// at all, except that there is no trim button (the built-in default, the first stick's first
// button, is the trigger on many sticks). What a pilot meets is the same (the menu's switches, a
// trim key, a wheel notch, the screen, no log) but for a press of that button, which holds nothing;
// every value of the sample reads without a refusal, and with the log switched on its "Settings:"
// line is the defaults' with no trim button. Trim Button... then chooses one, and it holds; it and
// the take-off trim button chosen next have their sticks' names written on the sample's own empty
// lines beside them.
TEST_F(TrimHoldTest, ShippedSampleSettingsAreTheDefaultsWithoutATrimButton)
{
    const std::string sample =
        standin::ReadFileText((ProgramFolder() + "sample-varimond.ini").c_str());
    ASSERT_FALSE(sample.empty());
    const std::string logPath = SimPath("modules\\varimond.log");
    struct Flight {
        bool adjustChecked = false;
        bool wheelChecked = false;
        int keyAnswer = -1;    // the window procedure's: 0 when the module took the key
        EventList keyEvents;
        EventList wheelEvents;
        std::vector<std::string> texts;
        EventList pressEvents;    // while button 0 of the first stick is held
        bool logWritten = false;
    };
    // Started with the sample file or without a settings file; the module left running.
    auto fly = [&](bool withSample) {
        Flight flight;
        Dinput().Reset();
        DeleteFileA(Ini().c_str());
        DeleteFileA(logPath.c_str());
        if (withSample)
            EXPECT_TRUE(standin::WriteFileText(Ini().c_str(), sample));
        Attach({"Stick"});
        StartModule();
        LoadTwentyDegreeAircraft();
        standin::Tick();
        standin::Send(WM_NCPAINT, 1);
        HMENU bar = GetMenu(standin::MainWindow());
        flight.adjustChecked = (GetMenuState(bar, CmdAdjustTrimIncrements, MF_BYCOMMAND) & MF_CHECKED) != 0;
        flight.wheelChecked = (GetMenuState(bar, CmdTrimWithMouseWheel, MF_BYCOMMAND) & MF_CHECKED) != 0;
        standin::ClearRecords();
        flight.keyAnswer = standin::KeyEvent(EventTrimUp);
        standin::Tick();
        flight.keyEvents = SentEvents();
        standin::ClearRecords();
        standin::AdvanceMessageTime();
        standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
        standin::Tick();
        flight.wheelEvents = SentEvents();
        flight.texts = ShownTexts();
        standin::ClearRecords();
        Button(0, 0, true);
        standin::Tick(3);
        flight.pressEvents = SentEvents();
        Button(0, 0, false);
        standin::Tick();
        flight.logWritten = GetFileAttributesA(logPath.c_str()) != INVALID_FILE_ATTRIBUTES;
        return flight;
    };
    const Flight bare = fly(false);
    StopModule();
    standin::DestroyMainWindow();
    const Flight shipped = fly(true);
    EXPECT_EQ(bare.adjustChecked, shipped.adjustChecked);
    EXPECT_EQ(bare.wheelChecked, shipped.wheelChecked);
    EXPECT_FALSE(bare.keyEvents.empty()) << "a trim key sends nothing without a settings file";
    EXPECT_EQ(bare.keyAnswer, shipped.keyAnswer);
    EXPECT_EQ(bare.keyEvents, shipped.keyEvents);
    EXPECT_EQ(bare.wheelEvents, shipped.wheelEvents);
    EXPECT_EQ(bare.texts, shipped.texts);
    EXPECT_EQ(bare.logWritten, shipped.logWritten);
    EXPECT_FALSE(bare.pressEvents.empty()) << "button 0 of the first stick holds nothing by default";
    EXPECT_EQ(EventList(), shipped.pressEvents) << "button 0 of the first stick holds with the sample file";

    // Trim Button... chooses the button the sample left out; the press that chose it holds
    // nothing, the next one holds. The stick, never read while no button was in use, is acquired
    // at the capture's first tick and gives its starting state at the second.
    auto choose = [&](int32_t command, int button) {
        standin::Send(WM_COMMAND, command);
        standin::Tick(2);
        Button(0, button, true);
        standin::Tick();
        Button(0, button, false);
        standin::Tick();
    };
    choose(CmdTrimButton, 0);
    EXPECT_EQ("0000", TrimButtonSetting(Ini())) << Listed(ShownTexts());
    standin::ClearRecords();
    Button(0, 0, true);
    standin::Tick(3);
    EXPECT_EQ(bare.pressEvents, SentEvents());
    Button(0, 0, false);
    standin::Tick();
    // Take-off Trim > Button... chooses the other button the same way.
    choose(CmdTakeoffTrimButton, 1);
    StopModule();
    // Each stick's name is written on the sample's own line beside its button, which the save
    // rewrote in place: one line of each key, the name right after the button.
    const std::vector<std::string> saved = TextLines(ReadSettings());
    const struct {
        const char* button;
        const char* joystick;
    } namedBeside[] = {{"TrimButton=0000", "TrimButtonJoystick"},
                       {"TakeoffTrimButton=0001", "TakeoffTrimButtonJoystick"}};
    for (const auto& role : namedBeside) {
        SCOPED_TRACE(role.joystick);
        auto button = std::find(saved.begin(), saved.end(), role.button);
        ASSERT_NE(saved.end(), button) << Listed(saved);
        const std::string key = std::string(role.joystick) + "=";
        EXPECT_EQ(key + "Stick", button + 1 != saved.end() ? *(button + 1) : "(the file's end)")
            << Listed(saved);
        EXPECT_EQ(1, std::count_if(saved.begin(), saved.end(), [&](const std::string& line) {
                      return line.compare(0, key.size(), key) == 0;
                  })) << Listed(saved);
    }

    // The settings in use, with the log switched on in the sample and in a file that says nothing
    // else.
    const std::string withLog = "\nLogging=1";
    std::string sampleWithLog = sample;
    size_t logging = sampleWithLog.find("\nLogging=0");
    ASSERT_NE(std::string::npos, logging) << "no Logging=0 line in the sample";
    sampleWithLog.replace(logging, withLog.size(), withLog);
    std::vector<std::string> settingsLines;
    for (const std::string& text : {std::string("[varimond]\r\nLogging=1\r\n"), sampleWithLog}) {
        WriteSettings(text);
        StartModule();
        StopModule();
        std::vector<std::string> lines = LoggedMessages({"Settings: "});
        ASSERT_EQ(1u, lines.size()) << Listed(LogLines());
        settingsLines.push_back(lines[0]);
    }
    std::string expected = settingsLines[0];
    const std::string defaultButton = "TrimButton=0000,";
    ASSERT_NE(std::string::npos, expected.find(defaultButton)) << expected;
    expected.replace(expected.find(defaultButton), defaultButton.size(), "TrimButton=ffff,");
    EXPECT_EQ(expected, settingsLines[1]);
    std::vector<SettingKey> keys(kTrimSettingKeys, kTrimSettingKeys + TrimSettingCount);
    keys.insert(keys.end(), kFrameSettingKeys, kFrameSettingKeys + FrameSettingCount);
    for (const SettingKey& key : keys) {
        const std::string refusal = std::string(key.name) + "=";
        EXPECT_EQ(std::vector<std::string>(), LoggedMessages({refusal.c_str()}))
            << "the sample's value of " << key.name << " is refused";
    }
}
