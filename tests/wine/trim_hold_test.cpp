// The trim button: holds, the end of a hold, the capture of a new trim button and the TrimButton
// setting, with the release module in the stand-in host and joysticks of the scriptable
// DirectInput (20 degree trim limit).
#define DIRECTINPUT_VERSION 0x0700
#include <windows.h>

#include "aircraft_files.h"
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
    // Joysticks attached, the settings written (no file at all for null), the module started with
    // a 20 degree aircraft, and one idle tick so that the devices are acquired (the first read of
    // a device after start fails and asks for acquisition).
    void Start(std::initializer_list<const char*> names, const char* settings)
    {
        for (const char* name : names)
            ASSERT_LE(0, Dinput().AddJoystick(name));
        if (settings)
            WriteSettings(std::string("[varimond]\r\nLogging=1\r\n") + settings);
        StartModule();
        LoadTwentyDegreeAircraft();
        standin::Tick();
        standin::ClearRecords();
    }
    void Button(int joystick, int button, bool down)
    {
        ASSERT_TRUE(Dinput().SetButton(joystick, button, down ? 0x80 : 0));
    }
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
};

// The trim follows the elevator travel since the press: the first tick takes the deflections,
// each further tick sends one command.
TEST_F(TrimHoldTest, HoldDrivesTheTrimFromTheElevatorTravel)
{
    Start({"Stick"}, "TrimButton=0003\r\n");
    standin::SetVariable(VarElevatorDeflection, 0.1);
    standin::SetVariable(VarTrimDeflection, 0.05);
    Button(0, 3, true);
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents()) << "the press itself sends nothing";

    struct Step { double elevator; int32_t expected; };
    const Step steps[] = {
        {0.1, -2346},      // elevator where it was: d = -0.05
        {0.2, 2346},       // 0.1 travel: d = 0.1 - 0.1 - 0.05 ... = +0.05
        {0.0, -7040},      // d = -0.15
        {5.0, 16383},      // far beyond: exactly the limit
        {-5.0, -16383},
    };
    for (const Step& step : steps) {
        standin::ClearRecords();
        standin::SetVariable(VarElevatorDeflection, step.elevator);
        standin::Tick();
        EXPECT_EQ(EventList({{EventTrimHoldSet, step.expected}}), SentEvents())
            << "elevator " << step.elevator;
    }
    // With the host's reversed sign, the trim that results is the trim at the press less the
    // elevator travel, within the limit.
    EXPECT_DOUBLE_EQ(kTwentyDegrees, standin::Variable(VarTrimDeflection));

    // Released: the hold ends without an event; the trim stays where the last command put it.
    Button(0, 3, false);
    standin::ClearRecords();
    standin::Tick(3);
    EXPECT_EQ(EventList(), SentEvents());
}

TEST_F(TrimHoldTest, EndOfAHoldDropsAKeyTakenOverMeanwhile)
{
    Start({"Stick"}, "TrimButton=0000\r\n");
    Button(0, 0, true);
    standin::Tick(2);
    standin::ClearRecords();
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp)) << "taken over during a hold";
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimHoldSet, 0}}), SentEvents()) << "the hold goes on, the key waits";
    Button(0, 0, false);
    standin::ClearRecords();
    standin::Tick(3);
    EXPECT_EQ(EventList(), SentEvents()) << "the key was dropped with the hold";
}

// A new aircraft ends a running hold: its deflections at the press are the old aircraft's. Nothing
// is sent for the load, a key taken over during the hold is dropped, and with the button still
// down the next tick begins a new hold with the new aircraft's deflections.
TEST_F(TrimHoldTest, AircraftLoadEndsTheHold)
{
    Start({"Stick"}, "TrimButton=0003\r\n");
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

// With ShowTrimPosition on, a hold that sent commands shows the trim its last command set when
// it ends by the button's release or by the inhibit flag; not during the hold, not for a hold
// that sent nothing, not when an aircraft load or a capture ended it (the capture's prompt stays).
TEST_F(TrimHoldTest, ShowTrimPositionAtTheEndOfAHold)
{
    Start({"Stick"}, "TrimButton=0000\r\nShowTrimPosition=1\r\n");
    struct Case {
        const char* what;
        int commands;    // ticks of the hold that send a command
        int end;         // 0: release, 1: inhibit, 2: aircraft load, 3: capture
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"released", 2, 0, {"Varimond: Trim -2.86 deg"}},    // the last command, 2346
        {"inhibited", 1, 1, {"Varimond: Trim +2.86 deg"}},   // -2346
        {"released before a command", 0, 0, {}},
        {"an aircraft load", 2, 2, {}},
        {"a capture", 2, 3, {kCapturePrompt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        standin::SetVariable(VarTrimDeflection, 0.05);
        standin::SetVariable(VarElevatorDeflection, 0.1);
        standin::ClearRecords();
        Button(0, 0, true);
        standin::Tick();    // the hold begins
        for (int i = 0; i < c.commands; ++i) {
            standin::SetVariable(VarElevatorDeflection, i == 0 ? 0.1 : 0.2);
            standin::Tick();
        }
        EXPECT_EQ(static_cast<size_t>(c.commands), SentValues(EventTrimHoldSet).size());
        EXPECT_EQ(std::vector<std::string>(), ShownTexts()) << "shown during the hold";
        if (c.end == 1)
            SetTrimInhibit(true);
        if (c.end == 2)
            LoadTwentyDegreeAircraft();
        if (c.end == 3)
            standin::Send(WM_COMMAND, CmdTrimButton);
        Button(0, 0, c.end == 1);
        standin::Tick();
        EXPECT_EQ(c.shown, ShownTexts());
        if (c.end == 1) {
            SetTrimInhibit(false);
            Button(0, 0, false);
        }
        if (c.end == 3)
            standin::Send(WM_KEYDOWN, VK_ESCAPE);
        standin::Tick();
    }
}

// Inhibit during a hold ends it at the next tick; with the button still down the tick after
// begins a new hold with fresh deflections, and the next ends it again; nothing is sent.
TEST_F(TrimHoldTest, InhibitEndsHoldsWithoutEvents)
{
    Start({"Stick"}, "TrimButton=0000\r\n");
    standin::SetVariable(VarTrimDeflection, 0.05);
    Button(0, 0, true);
    standin::Tick(2);
    ASSERT_EQ(1u, standin::Recorded().events.size());
    standin::ClearRecords();
    SetTrimInhibit(true);
    standin::Tick();    // ends the hold
    standin::SetVariable(VarElevatorDeflection, 0.3);
    standin::SetVariable(VarTrimDeflection, 0.07);
    standin::Tick();    // begins a new one (the inhibit is not asked here)
    standin::Tick();    // ends it again
    EXPECT_EQ(EventList(), SentEvents());
    // The inhibit goes: a new hold begins with the deflections of that moment.
    SetTrimInhibit(false);
    standin::SetVariable(VarElevatorDeflection, 0.2);
    standin::SetVariable(VarTrimDeflection, 0.1);
    standin::Tick(2);
    EXPECT_EQ(EventList({{EventTrimHoldSet, -4693}}), SentEvents()) << "fresh: elevator 0.2, trim 0.1";
}

TEST_F(TrimHoldTest, CaptureStoresTheNextNewPress)
{
    Start({"Stick", "Throttle quadrant"}, "TrimButton=0000\r\n");
    standin::Send(WM_COMMAND, CmdTrimButton);
    ASSERT_EQ(1u, standin::Recorded().texts.size());
    EXPECT_EQ(kCapturePrompt, standin::Recorded().texts[0].text);

    // A trim key during the capture waits for the first idle tick.
    EXPECT_EQ(0, standin::KeyEvent(EventTrimDown));
    standin::Tick(3);
    EXPECT_EQ(EventList(), SentEvents());
    EXPECT_EQ("0000", TrimButtonSetting(Ini()));

    Button(1, 5, true);
    standin::Tick();
    ASSERT_EQ(2u, standin::Recorded().texts.size());
    EXPECT_EQ("Varimond: Trim Button is Button #5 on joystick Throttle quadrant",
              standin::Recorded().texts[1].text);
    EXPECT_EQ(3, standin::Recorded().texts[1].hostMode);
    EXPECT_EQ(1, standin::Recorded().texts[1].flag);
    EXPECT_EQ("0105", TrimButtonSetting(Ini()));

    // The captured button is still down: the next tick begins a hold, the one after sends.
    standin::Tick();
    EXPECT_EQ(EventList(), SentEvents()) << "the waiting key is not applied while the button is down";
    standin::Tick();
    ASSERT_EQ(1u, standin::Recorded().events.size());
    EXPECT_EQ(EventTrimHoldSet, standin::Recorded().events[0].event);

    // Released: the key taken over during the capture was dropped by the end of the hold.
    Button(1, 5, false);
    standin::ClearRecords();
    standin::Tick(2);
    EXPECT_EQ(EventList(), SentEvents());
}

TEST_F(TrimHoldTest, KeyTakenOverDuringACaptureAppliesAtTheFirstIdleTick)
{
    Start({"Stick"}, "TrimButton=0000\r\n");
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::KeyEvent(EventTrimUp);
    standin::Tick(2);
    EXPECT_EQ(EventList(), SentEvents());
    Button(0, 7, true);
    standin::Tick();    // captured
    Button(0, 7, false);
    standin::Tick();    // idle, button up: the key
    EXPECT_EQ(EventList({{EventTrimSet, 204}}), SentEvents());
    EXPECT_EQ("0007", TrimButtonSetting(Ini()));
}

// Escape ends a capture: consumed (result 0, the host never sees it), the prompt (mode 1: the
// host's mode 7 with flag 1) cleared with "-" and flag 0, the trim button and its key unchanged.
// Without a capture, before one and after it, Escape is the host's.
TEST_F(TrimHoldTest, EscapeCancelsACapture)
{
    Start({"Stick"}, "TrimButton=0002\r\n");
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

// The menu command during a hold ends the hold and starts a capture; during a capture it shows
// the prompt again and the capture goes on.
TEST_F(TrimHoldTest, CaptureCommandDuringAHoldOrACapture)
{
    Start({"Stick"}, "TrimButton=0000\r\n");
    Button(0, 0, true);
    standin::Tick(2);
    ASSERT_EQ(1u, standin::Recorded().events.size());
    standin::Send(WM_COMMAND, CmdTrimButton);
    standin::Send(WM_COMMAND, CmdTrimButton);
    EXPECT_EQ(2u, standin::Recorded().texts.size());
    standin::ClearRecords();
    standin::Tick(2);
    EXPECT_EQ(EventList(), SentEvents()) << "no hold while capturing";
    Button(0, 4, true);
    standin::Tick();
    EXPECT_EQ("0004", TrimButtonSetting(Ini()));
}

// A captured trim button is saved with its joystick's name, and at the next start it is that
// button on the joystick of that name, wherever DirectInput puts it now: after the sticks swapped
// places, and with another device added before it. With its joystick unplugged there is no trim
// button: no hold on another device's button of that number, and the log says why. The settings
// file is not rewritten at start.
TEST_F(TrimHoldTest, TrimButtonFollowsItsStick)
{
    Start({"Stick", "Throttle quadrant"}, "TrimButton=ffff\r\n");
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
        standin::Tick();    // the devices' first reads ask for their acquisition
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

// Two joysticks of one name: the saved index tells them apart; a name with blanks around it in
// the settings file is the same name. Without TrimButtonJoystick, or with it empty, the index alone
// counts, as before the name was saved.
TEST_F(TrimHoldTest, TrimButtonJoystickSetting)
{
    struct Case {
        const char* settings;
        int holdingJoystick;    // whose button 3 holds the trim; -1: none
    };
    const Case cases[] = {
        {"TrimButton=0103\r\nTrimButtonJoystick=Twin\r\n", 1},
        {"TrimButton=0003\r\nTrimButtonJoystick=Twin\r\n", 0},
        {"TrimButton=0203\r\nTrimButtonJoystick=Twin\r\n", 0},            // index gone: the first Twin
        {"TrimButton=0003\r\nTrimButtonJoystick=  Pedals \r\n", 2},
        {"TrimButton=0003\r\nTrimButtonJoystick=Throttle\r\n", -1},
        {"TrimButton=0103\r\nTrimButtonJoystick=\r\n", 1},
        {"TrimButton=0203\r\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Dinput().Reset();
        Start({"Twin", "Twin", "Pedals"}, c.settings);
        for (int joystick = 0; joystick < 3; ++joystick) {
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

// TrimButton chooses the button that holds; only the low 16 bits of the number are the code.
// Codes that name no device or button are JoystickTest.TrimButtonCodesOutsideTheTableReadNoDevice.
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
        {"TrimButton=xyz\r\n", 0, 0, true},          // no hex digits: 0
        {"TrimButton=0101\r\n", 1, 1, true},
        {"TrimButton=0101\r\n", 0, 1, false},        // another joystick's button 1
        {"TrimButton=30101\r\n", 1, 1, true},        // 0x30101: the code 0x0101
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "(no settings file)");
        Dinput().Reset();
        DeleteFileA(Ini().c_str());
        Start({"Stick", "Pedals"}, c.settings);
        Button(c.joystick, c.button, true);
        standin::Tick(3);
        EXPECT_EQ(c.holds ? 2u : 0u, SentValues(EventTrimHoldSet).size());
        StopModule();
    }
}

// The sample settings file shipped to pilots holds every key at its default: the module behaves
// with it exactly as with no settings file.
TEST_F(TrimHoldTest, ShippedSampleSettingsAreTheDefaults)
{
    ASSERT_TRUE(CopyFileA((ProgramFolder() + "sample-varimond.ini").c_str(), Ini().c_str(), FALSE));
    std::string sample = standin::ReadFileText(Ini().c_str());
    for (const char* key : {"TrimButton=0000", "AdjustTrimIncrements=1", "TrimWithMouseWheel=0",
                            "TrimFrequency=20", "Logging=0"})
        EXPECT_NE(std::string::npos, sample.find(std::string("\n") + key)) << key;
    ASSERT_LE(0, Dinput().AddJoystick("Stick"));
    StartModule();
    LoadTwentyDegreeAircraft();
    standin::Tick();
    standin::Send(WM_NCPAINT, 1);
    HMENU bar = GetMenu(standin::MainWindow());
    EXPECT_TRUE(GetMenuState(bar, CmdAdjustTrimIncrements, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(GetMenuState(bar, CmdTrimWithMouseWheel, MF_BYCOMMAND) & MF_CHECKED);
    standin::ClearRecords();
    EXPECT_EQ(0, standin::KeyEvent(EventTrimUp));
    standin::Tick();
    EXPECT_EQ(EventList({{EventTrimSet, 204}}), SentEvents());
    standin::AdvanceMessageTime();
    standin::Send(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(1u, standin::Recorded().events.size()) << "no wheel trim";
    Button(0, 0, true);
    standin::Tick(2);
    EXPECT_EQ(2u, standin::Recorded().events.size()) << "button 0 of joystick 0 holds";
    StopModule();
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(SimPath("modules\\varimond.log").c_str()));
}
