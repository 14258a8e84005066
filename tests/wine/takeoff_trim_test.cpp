// The take-off trim through the host, with the release module in the stand-in host (20 degree
// limit) and a joystick of the scriptable DirectInput: its button chosen from the menu as the trim
// button is, Save Current Trim writing each aircraft's take-off trim into a section of its own,
// and a run in the host's time. Every case of the run's decisions is in the native trim machine
// tests; here that the host's inputs reach them and their outputs reach the host.
#include <windows.h>

#include <string.h>

#include "aircraft_file_writer.h"
#include "fixture.h"

namespace {

const char kSection[] = "varimond take-off trims";

std::string Setting(const std::string& iniPath, const char* section, const char* key)
{
    char value[300];
    GetPrivateProfileStringA(section, key, "(none)", value, sizeof value, iniPath.c_str());
    return value;
}

int32_t Command(double degrees)
{
    return TrimCommand(Radians(degrees), kTwentyDegrees);
}

}  // namespace

class TakeoffTrimTest : public JoystickModuleTest {
protected:
    void Button(int button, bool down) { ASSERT_TRUE(Dinput().SetButton(0, button, down ? 0x80 : 0)); }
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
};

// Take-off Trim > Button... is a capture as Trim Button... is, with its own prompt and result: the
// trim button is refused (the capture goes on), a new press is saved with its stick's name.
TEST_F(TakeoffTrimTest, ButtonIsChosenFromTheMenu)
{
    Attach({"Stick"});
    StartFlying("TrimButton=0000\r\n", Titled("Cessna"));
    EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdTakeoffTrimButton));
    standin::Tick();    // the capture's starting state
    Button(0, true);
    standin::Tick();
    Button(0, false);
    standin::Tick();
    Button(5, true);
    standin::Tick();
    EXPECT_EQ(std::vector<std::string>({"Varimond: Press Take-off Trim Button on Joystick, ESC to cancel",
                                        "Varimond: That button is the Trim Button",
                                        "Varimond: Take-off Trim Button is Button #5 on joystick Stick"}),
              ShownTexts());
    const std::vector<standin::ShownText>& texts = standin::Recorded().texts;
    ASSERT_EQ(3u, texts.size());
    EXPECT_EQ(7, texts[0].hostMode) << "the prompt's display mode 1";
    EXPECT_EQ(3, texts.back().hostMode) << "the result's display mode 4";
    EXPECT_EQ("0005", Setting(Ini(), "varimond", "TakeoffTrimButton"));
    EXPECT_EQ("Stick", Setting(Ini(), "varimond", "TakeoffTrimButtonJoystick"));
    EXPECT_EQ("0000", Setting(Ini(), "varimond", "TrimButton"));
    StopModule();
    EXPECT_EQ(std::vector<std::string>({"Take-off trim button is Button #5 on joystick Stick"}),
              LoggedMessages({"Take-off trim button"}));
}

// Save Current Trim keeps the trim now as the aircraft's take-off trim, by its whole title (blanks,
// quotes, '=', ';' and '[' kept, letter case counting), in the section named after the module;
// saving again for a title replaces its value. After a restart each title finds its own: a run
// ends on it. Before the first aircraft there is nothing to save a take-off trim for.
TEST_F(TakeoffTrimTest, SaveCurrentTrimKeepsEachAircraftsTakeoffTrim)
{
    Attach({"Stick"});
    StartFlying("TakeoffTrimButton=0002\r\nTrimRateDegreesPerSecond=10\r\n", Titled("Cessna"));
    struct Case { std::string title; double degrees; const char* shown; };
    const Case cases[] = {
        {"Cessna 172", 1.25, "1.25 deg nose up"},
        {"  Blank = [1]; \"Q\"  ", -2.5, "2.50 deg nose down"},
        {"cessna 172", 0.0, "0.00 deg"},
        {"\"" + std::string(253, 'L') + "\"", 3.0, nullptr},
        {"Cessna 172", 4.0, "4.00 deg nose up"},    // again: replaced
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.substr(0, 24));
        LoadAircraft("c172", 20.0, c.title);
        standin::SetVariable(VarTrimDeflection, Radians(c.degrees));
        standin::ClearRecords();
        EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdSaveCurrentTrim));
        ASSERT_EQ(1u, standin::Recorded().texts.size());
        if (c.shown) {
            EXPECT_EQ("Varimond: Take-off trim for " + c.title + " is " + c.shown,
                      standin::Recorded().texts[0].text);
        }
        EXPECT_EQ(3, standin::Recorded().texts[0].hostMode);
    }
    EXPECT_EQ("Cessna 172", Setting(Ini(), kSection, "Aircraft1"));
    EXPECT_EQ("4.0000", Setting(Ini(), kSection, "Trim1"));
    EXPECT_EQ("-2.5000", Setting(Ini(), kSection, "Trim2"));
    EXPECT_EQ("(none)", Setting(Ini(), kSection, "Aircraft5")) << "saving again adds no pair";
    StopModule();

    StartModule();
    for (size_t i = 1; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.title.substr(0, 24));
        LoadAircraft("c172", 20.0, c.title);
        standin::SetVariable(VarTrimDeflection, Radians(c.degrees > 0 ? -5.0 : 5.0));
        standin::Tick();
        Button(2, true);
        standin::Tick();    // the run begins
        Button(2, false);
        standin::ClearRecords();
        standin::Tick(40);    // 10 degrees a second: 1 degree a tick, past any of these
        std::vector<int32_t> sent = SentValues(EventTrimSet);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(Command(c.degrees), sent.back());
    }
    StopModule();

    DeleteFileA(Ini().c_str());
    StartModule();
    standin::ClearRecords();
    standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
    EXPECT_EQ(std::vector<std::string>({"Varimond: No aircraft to save a take-off trim for"}),
              ShownTexts());
}

// A module renamed keeps its own take-off trims: the section is named after the module.
TEST_F(TakeoffTrimTest, RenamedModuleKeepsItsOwnSection)
{
    WriteSettings("[other]\r\nLogging=1\r\n", "other");
    StartModule("other.dll");
    LoadTwentyDegreeAircraft();
    standin::SetVariable(VarTrimDeflection, Radians(1.0));
    standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
    std::string ini = SimPath("modules\\other.ini");
    EXPECT_EQ("c172", Setting(ini, "other take-off trims", "Aircraft1"));
    EXPECT_EQ("1.0000", Setting(ini, "other take-off trims", "Trim1"));
}

// One press runs the trim to the aircraft's take-off trim at the trim rate, in the host's time:
// a step each tick for the time since the last (a tick that comes late moves further), its last
// command the target's own; the log has its start and end.
TEST_F(TakeoffTrimTest, RunGoesByTheHostsTime)
{
    Attach({"Stick"});
    StartFlying("TakeoffTrimButton=0002\r\nTrimRateDegreesPerSecond=2.0\r\n"
          "[varimond take-off trims]\r\nAircraft1=Cessna\r\nTrim1=1.0000\r\n", Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, Radians(-1.0));
    standin::Tick();
    Button(2, true);
    standin::Tick();    // the press: nothing sent yet
    EXPECT_EQ(EventList(), SentEvents());
    Button(2, false);
    standin::ClearRecords();
    // Both buttons on the one stick: a tick of the run reads it once.
    Dinput().ClearCalls();
    standin::Tick();
    int reads = 0;
    for (int i = 0; i < Dinput().CallCount(); ++i) {
        char call[256];
        Dinput().DescribeCall(i, call, sizeof call);
        reads += strstr(call, "GetDeviceState") != nullptr ? 1 : 0;
    }
    EXPECT_EQ(1, reads);
    standin::Tick(3);    // 0.1 degree a tick
    standin::AdvanceHostClock(200);    // the next tick comes 250 ms after the last
    standin::Tick();
    EXPECT_EQ(std::vector<int32_t>({Command(-0.9), Command(-0.8), Command(-0.7), Command(-0.6),
                                    Command(-0.1)}),
              SentValues(EventTrimSet));
    standin::Tick(20);
    std::vector<int32_t> sent = SentValues(EventTrimSet);
    EXPECT_EQ(5u + 11u, sent.size()) << "1.1 degrees more in 11 ticks, the last one short";
    EXPECT_EQ(Command(1.0), sent.back());
    StopModule();
    EXPECT_EQ(std::vector<std::string>({"Take-off trim run from -1.00 deg to 1.00 deg",
                                        "Take-off trim run ended at 1.00 deg: reached"}),
              LoggedMessages({"Take-off trim run"}));
}

// One button in both roles from the file, typed so or met after Windows numbered the sticks anew
// (the trim button saved by its index alone, the take-off trim button by its stick, now the
// first): the trim button keeps it, the take-off trim button has none, the log says why and the
// first tick tells the pilot; varimond.ini keeps both as they are. A take-off trim button whose
// stick is not attached is named on screen as such.
TEST_F(TakeoffTrimTest, ButtonsOfBothRolesFromTheFile)
{
    struct Case {
        const char* what;
        std::string settings;
        std::string logged;
        std::string shown;
        bool holds;    // button 3 holds the trim
    };
    const Case cases[] = {
        {"typed so", "TrimButton=0003\r\nTakeoffTrimButton=0003\r\n",
         "Take-off trim button is the Trim Button (Button #3 on joystick Stick): no take-off trim "
         "button",
         "Varimond: Take-off Trim Button is the Trim Button: choose another", true},
        {"met on a stick numbered anew",
         "TrimButton=0003\r\nTakeoffTrimButton=0103\r\nTakeoffTrimButtonJoystick=Stick\r\n",
         "Take-off trim button is the Trim Button (Button #3 on joystick Stick): no take-off trim "
         "button",
         "Varimond: Take-off Trim Button is the Trim Button: choose another", true},
        {"the take-off trim button's stick missing",
         "TrimButton=0003\r\nTakeoffTrimButton=0005\r\nTakeoffTrimButtonJoystick=Pedals\r\n",
         "Take-off trim button's joystick \"Pedals\" is not attached: no take-off trim button",
         "Varimond: Take-off Trim Button joystick \"Pedals\" is not attached", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dinput().Reset();
        Attach({"Stick"});
        FlightStart start = Titled("Cessna");
        start.firstTick = false;
        StartFlying(c.settings, start);
        standin::ClearRecords();
        standin::Tick();
        EXPECT_EQ(std::vector<std::string>({c.shown}), ShownTexts());
        for (const standin::ShownText& text : standin::Recorded().texts)
            EXPECT_EQ(3, text.hostMode) << "the result's display mode 4";
        standin::Tick();
        EXPECT_EQ(1u, ShownTexts().size()) << "once";
        Button(3, true);
        standin::Tick(3);
        EXPECT_EQ(c.holds ? 2u : 0u, SentValues(EventTrimHoldSet).size());
        Button(3, false);
        standin::Tick(2);
        StopModule();
        EXPECT_EQ(std::vector<std::string>({c.logged}), LoggedMessages({"Take-off trim"}));
        EXPECT_EQ(Visible("[varimond]\r\nLogging=1\r\n" + c.settings), Visible(ReadSettings()))
            << "the file as it was";
    }
}

// Save Current Trim for an aircraft whose files give no usable trim limit says so: there is an
// aircraft, but no trim of it to save.
TEST_F(TakeoffTrimTest, SaveCurrentTrimWithoutAUsableLimit)
{
    Attach({"Stick"});
    StartFlying("", Titled("Cessna"));
    WriteAircraft("bare", RealAirFile(-1.0), SampleAircraftCfg("Bare", -1));
    LoadAircraft("bare", 20.0, "Bare");
    standin::ClearRecords();
    EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdSaveCurrentTrim));
    EXPECT_EQ(std::vector<std::string>(
                  {"Varimond: This aircraft has no elevator trim limit: no take-off trim saved"}),
              ShownTexts());
    EXPECT_EQ("(none)", Setting(Ini(), kSection, "Aircraft1"));
}
