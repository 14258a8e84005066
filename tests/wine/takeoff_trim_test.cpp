// The take-off trim through the host, with the release module in the stand-in host (20 degree
// limit) and a joystick of the scriptable DirectInput: its button chosen from the menu as the trim
// button is, Save Current Trim writing each aircraft's take-off trim into a section of its own,
// and a run in the host's time. Every case of the run's decisions is in the native trim machine
// tests; here that the host's inputs reach them and their outputs reach the host.
#include <windows.h>

#include <string.h>

#include <algorithm>

#include "../../src/base/takeoff_trim_section.h"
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

    // A variant of an aircraft with a flight model of its own beside the aircraft's.
    void WriteVariant(const std::string& folder, const std::string& flightModel)
    {
        std::vector<uint8_t> air = SampleAirFile(20.0);
        ASSERT_TRUE(standin::WriteFileText(
            SimPath("aircraft\\" + folder + "\\" + flightModel + ".air").c_str(),
            std::string(air.begin(), air.end())));
    }
    // The aircraft-loaded notification of this flight model (the folder before its last '\' or
    // '/'), as the host names it.
    void LoadFlightModel(const std::string& flightModel, const std::string& title)
    {
        std::string folder = flightModel.substr(0, flightModel.find_last_of("\\/"));
        standin::LoadAircraft(folder.c_str(), flightModel.c_str(), title.c_str(), Radians(20.0));
    }
    // The first entries of the take-off trims' section: flight model, title and trim of each, as a
    // key read gives them ("(none)" for a key that is not there).
    std::vector<std::string> Entries(int count) const
    {
        std::vector<std::string> values;
        for (int n = 1; n <= count; ++n) {
            for (const char* name : {"FlightModel", "Aircraft", "Trim"})
                values.push_back(Setting(Ini(), kSection, (name + std::to_string(n)).c_str()));
        }
        return values;
    }
    // The take-off trims' section with aircraft other1 to otherN (aircraft\otherN\otherN, "otherN",
    // 1 degree).
    static std::string OtherEntries(int count)
    {
        std::string section = "[varimond take-off trims]\r\n";
        for (int n = 1; n <= count; ++n) {
            std::string number = std::to_string(n);
            section += "FlightModel" + number + "=aircraft\\other" + number + "\\other" + number +
                       "\r\nAircraft" + number + "=other" + number + "\r\nTrim" + number +
                       "=1.0000\r\n";
        }
        return section;
    }
    // Save Current Trim for the aircraft of this folder, its files written and loaded (titled as
    // its folder): the texts shown.
    std::vector<std::string> SaveFor(const std::string& name)
    {
        WriteAircraft(name, SampleAirFile(20.0), SampleAircraftCfg(name, -1));
        LoadAircraft(name);
        standin::ClearRecords();
        standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
        return ShownTexts();
    }
    // From this trim, a press of the take-off trim button (0002) at 10 degrees a second: the last
    // command of the run.
    int32_t RunToTheEnd(double fromDegrees)
    {
        standin::SetVariable(VarTrimDeflection, Radians(fromDegrees));
        standin::Tick();
        Button(2, true);
        standin::Tick();    // the run begins
        Button(2, false);
        standin::ClearRecords();
        standin::Tick(40);    // 1 degree a tick, past any of these
        std::vector<int32_t> sent = SentValues(EventTrimSet);
        return sent.empty() ? -99999 : sent.back();
    }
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

// Save Current Trim keeps the trim now as the take-off trim of the aircraft's flight model, in the
// section named after the module: liveries of one flight model share it (a save from either
// replaces it and writes that livery's title for the pilot to read), a variant with a flight model
// of its own has its own; titles are kept whole (blanks, quotes, '=', ';' and '[' with them). After
// a restart each flight model finds its own, written with '/' for '\' and in other letter case
// too: a run ends on it. Before the first aircraft there is nothing to save a take-off trim for.
TEST_F(TakeoffTrimTest, SaveCurrentTrimKeepsEachFlightModelsTakeoffTrim)
{
    Attach({"Stick"});
    StartFlying("TakeoffTrimButton=0002\r\nTrimRateDegreesPerSecond=10\r\n", Titled("Cessna"));
    WriteVariant("c172", "c172_float");
    WriteAircraft("b737", SampleAirFile(20.0), SampleAircraftCfg("Boeing", -1));
    struct Case { const char* flightModel; std::string title; double degrees; const char* shown; };
    const std::string odd = "  Blank = [1]; \"Q\"  ";
    const Case cases[] = {
        {"aircraft\\c172\\c172", "Cessna 172", 1.25, "1.25 deg nose up"},
        {"aircraft\\c172\\c172_float", "Cessna 172 Float", -2.5, "2.50 deg nose down"},
        {"aircraft\\c172\\c172", "Cessna 172 Red", 3.0, "3.00 deg nose up"},    // a livery
        {"aircraft\\b737\\b737", odd, 0.0, "0.00 deg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LoadFlightModel(c.flightModel, c.title);
        standin::SetVariable(VarTrimDeflection, Radians(c.degrees));
        standin::ClearRecords();
        EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdSaveCurrentTrim));
        EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for " + c.title + " is " + c.shown}),
                  ShownTexts());
        for (const standin::ShownText& text : standin::Recorded().texts)
            EXPECT_EQ(3, text.hostMode);
    }
    const std::vector<std::string> saved = {
        "aircraft\\c172\\c172", "Cessna 172 Red", "3.0000",
        "aircraft\\c172\\c172_float", "Cessna 172 Float", "-2.5000",
        "aircraft\\b737\\b737", odd, "0.0000"};
    EXPECT_EQ(saved, Entries(3));
    EXPECT_EQ("(none)", Setting(Ini(), kSection, "FlightModel4")) << "a livery adds no entry";
    StopModule();

    StartModule();
    standin::Tick();    // the stick's first read asks for its acquisition: its button not seen yet
    struct Run { const char* flightModel; const char* title; double degrees; };
    const Run runs[] = {
        {"AIRCRAFT/c172/C172", "Cessna 172 Blue", 3.0},    // another livery, written otherwise
        {"aircraft\\c172\\c172_float", "Cessna 172 Float", -2.5},
        {"aircraft\\b737\\b737", "Boeing", 0.0},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.flightModel);
        LoadFlightModel(r.flightModel, r.title);
        EXPECT_EQ(Command(r.degrees), RunToTheEnd(r.degrees > 0 ? -5.0 : 5.0));
    }
    StopModule();

    DeleteFileA(Ini().c_str());
    StartModule();
    standin::ClearRecords();
    standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
    EXPECT_EQ(std::vector<std::string>({"Varimond: No aircraft to save a take-off trim for"}),
              ShownTexts());
}

// A file as the older version wrote it, and edited by hand: pairs without a flight model are found
// by their exact title (a save adds the flight model to the pair), a gap in the numbers hides
// nothing, a save for a new flight model takes the lowest free number, a flight model typed twice
// is the lower number's, and a take-off trim that is no number of degrees is not used: the run
// goes to neutral and the log says so once for the aircraft.
TEST_F(TakeoffTrimTest, OlderAndHandEditedFilesKeepWorking)
{
    Attach({"Stick"});
    WriteAircraft("piper", SampleAirFile(20.0), SampleAircraftCfg("Piper", -1));
    WriteAircraft("dr1050", SampleAirFile(20.0), SampleAircraftCfg("Robin", -1));
    WriteAircraft("b737", SampleAirFile(20.0), SampleAircraftCfg("Boeing", -1));
    StartFlying("TakeoffTrimButton=0002\r\nTrimRateDegreesPerSecond=10\r\n"
                "[varimond take-off trims]\r\n"
                "Aircraft1=Cessna\r\nTrim1=1.5000\r\n"
                "Aircraft3=Piper\r\nTrim3=-1.0000\r\n"
                "FlightModel4=aircraft\\dr1050\\dr1050\r\nAircraft4=Robin\r\nTrim4=2.0000\r\n"
                "FlightModel5=Aircraft/DR1050/dr1050\r\nAircraft5=Robin\r\nTrim5=4.0000\r\n"
                "FlightModel6=aircraft\\b737\\b737\r\nAircraft6=Boeing\r\nTrim6=1e3\r\n",
                Titled("Cessna"));
    struct Run { const char* name; const char* title; double degrees; bool load; };
    const Run runs[] = {
        {"c172", "Cessna", 1.5, true},        // an older pair, by its title
        {"piper", "Piper", -1.0, true},       // after a gap
        {"dr1050", "Robin", 2.0, true},       // typed twice: the lower number
        {"b737", "Boeing", 0.0, true},        // no number of degrees: neutral
        {"b737", "Boeing", 0.0, false},       // again, without a new load: logged once
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        if (r.load)
            LoadAircraft(r.name, 20.0, r.title);
        EXPECT_EQ(Command(r.degrees), RunToTheEnd(r.degrees > 0 ? -5.0 : 5.0));
    }
    // A save for the older pair adds its flight model; one for a new flight model takes number 2.
    WriteAircraft("a320", SampleAirFile(20.0), SampleAircraftCfg("Airbus", -1));
    for (const char* name : {"c172", "a320"}) {
        LoadAircraft(name, 20.0, name == std::string("c172") ? "Cessna" : "Airbus");
        standin::SetVariable(VarTrimDeflection, Radians(0.5));
        standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
    }
    EXPECT_EQ(std::vector<std::string>({"aircraft\\c172\\c172", "Cessna", "0.5000",
                                        "aircraft\\a320\\a320", "Airbus", "0.5000",
                                        "(none)", "Piper", "-1.0000"}),
              Entries(3));
    StopModule();
    EXPECT_EQ(std::vector<std::string>(
                  {"Take-off trim of Boeing is not a number of degrees: \"1e3\" not used"}),
              LoggedMessages({"Take-off trim of"}));
}

// The section holds the most aircraft varimond keeps: with numbers 1 to 999 in use (and a stray
// Trim1000, no entry) a save for a new flight model takes 1000; then a save for another new one is
// not made, the text says so and the log says why; one for a flight model already there is made.
TEST_F(TakeoffTrimTest, FullSectionRefusesANewFlightModel)
{
    Attach({"Stick"});
    StartFlying(OtherEntries(999) + "Trim1000=9.0000\r\n", Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, Radians(2.0));
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for c172 is 2.00 deg nose up"}),
              SaveFor("c172"));
    EXPECT_EQ(std::vector<std::string>({"aircraft\\c172\\c172", "c172", "2.0000"}),
              std::vector<std::string>({Setting(Ini(), kSection, "FlightModel1000"),
                                        Setting(Ini(), kSection, "Aircraft1000"),
                                        Setting(Ini(), kSection, "Trim1000")}));
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for b737 is 2.00 deg nose up, not saved"}),
              SaveFor("b737"));
    EXPECT_EQ("(none)", Setting(Ini(), kSection, "Aircraft1001"));
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for other7 is 2.00 deg nose up"}),
              SaveFor("other7"));
    EXPECT_EQ("2.0000", Setting(Ini(), kSection, "Trim7"));
    StopModule();
    EXPECT_EQ(std::vector<std::string>(
                  {"Take-off trims: 1000 aircraft saved, the most varimond keeps: b737 not saved"}),
              LoggedMessages({"Take-off trims:"}));
}

// A section longer than varimond reads (five aircraft, then a pilot's long notes) is not full: a
// save for an aircraft among the entries read is made in place; one for a new aircraft is not
// made, since an entry past the read may hold any number, and the log says why.
TEST_F(TakeoffTrimTest, ACutSectionSavesOnlyInPlace)
{
    Attach({"Stick"});
    std::string section = OtherEntries(5);
    const size_t notes = kTakeoffTrimSectionSize / 1000 + 10;
    for (size_t n = 1; n <= notes; ++n)
        section += "Note" + std::to_string(n) + "=" + std::string(1000, 'n') + "\r\n";
    StartFlying(section, Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, Radians(2.0));
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for c172 is 2.00 deg nose up, not saved"}),
              SaveFor("c172"));
    EXPECT_EQ("(none)", Setting(Ini(), kSection, "Aircraft6"));
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim for other3 is 2.00 deg nose up"}),
              SaveFor("other3"));
    EXPECT_EQ("2.0000", Setting(Ini(), kSection, "Trim3"));
    StopModule();
    EXPECT_EQ(std::vector<std::string>({"Take-off trims: " + Ini() +
                                        " holds more than varimond reads: c172 not saved"}),
              LoggedMessages({"Take-off trims:"}));
}

// Titles and flight models of up to 259 characters, the longest the host gives, are saved whole,
// in quotes where they have a blank at an end; after a restart each aircraft finds its own.
TEST_F(TakeoffTrimTest, LongestNamesAreSavedWhole)
{
    Attach({"Stick"});
    StartFlying("TakeoffTrimButton=0002\r\nTrimRateDegreesPerSecond=10\r\n", Titled("Cessna"));
    // Its trim limit from aircraft.cfg: a .air path this long is past the platform's paths.
    WriteAircraft("long", SampleAirFile(20.0), SampleAircraftCfg("Long", 20.0));
    const std::string folder = "aircraft\\long\\";
    struct Case { std::string flightModel; std::string title; double degrees; const char* shown; };
    const Case cases[] = {
        {"aircraft\\c172\\c172", " " + std::string(257, 't') + " ", 1.5, "1.50 deg nose up"},
        {folder + std::string(258 - folder.size(), 'f') + " ", std::string(258, 'u'), -2.0,
         "2.00 deg nose down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flightModel.size()) + "-character flight model, " +
                     std::to_string(c.title.size()) + "-character title");
        LoadFlightModel(c.flightModel, c.title);
        standin::SetVariable(VarTrimDeflection, Radians(c.degrees));
        standin::ClearRecords();
        standin::Send(WM_COMMAND, CmdSaveCurrentTrim);
        // The title cut in its middle to fit the screen, the result whole.
        std::vector<std::string> shown = ShownTexts();
        ASSERT_EQ(1u, shown.size()) << Listed(shown);
        const std::string ending = std::string(" is ") + c.shown;
        EXPECT_EQ(ending, shown[0].substr(shown[0].size() - std::min(shown[0].size(), ending.size())))
            << shown[0];
    }
    EXPECT_EQ(std::vector<std::string>({cases[0].flightModel, cases[0].title, "1.5000",
                                        cases[1].flightModel, cases[1].title, "-2.0000"}),
              Entries(2));
    StopModule();
    EXPECT_EQ(std::vector<std::string>(), LoggedMessages({"Cannot write"}));

    StartModule();
    standin::Tick();    // the stick's first read asks for its acquisition: its button not seen yet
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flightModel.size());
        LoadFlightModel(c.flightModel, "Another livery");
        EXPECT_EQ(Command(c.degrees), RunToTheEnd(c.degrees > 0 ? -5.0 : 5.0));
    }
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
