// The trim switch and Run to Take-off Trim with the release module in the stand-in host (20 degree
// limit): the switch chosen in the settings dialog on a hat's directions, written to the settings
// file and read back at the next start, a click that is one step and a hold that runs the trim at
// its rate; the take-off trim run from the menu. Every case of the decisions is in the native trim
// machine tests; here that the host's inputs reach them and their outputs reach the host.
#include <windows.h>

#include <string>
#include <vector>

#include "../../src/dialog/settings_dialog_ids.h"
#include "dialog_driver.h"
#include "dialog_steps.h"
#include "fixture.h"

namespace {

using standin::DialogStep;
using namespace dialog_steps;

int32_t Command(double degrees)
{
    return TrimCommand(Radians(degrees), kTwentyDegrees);
}

class TrimSwitchTest : public JoystickModuleTest {
protected:
    // The stick's hat 0: an angle in hundredths of a degree, or centred.
    void Hat(unsigned long position) { ASSERT_NE(0, Dinput().SetHat(0, 0, position)); }
    // During a capture of the dialog's: two ticks for the starting state, then the hat pushed this
    // way and back around a tick.
    std::vector<DialogStep> PushInCapture(unsigned long position)
    {
        return {Do([] { standin::Tick(2); }), Do([this, position] { Hat(position); }),
                Do([] { standin::Tick(); }), Do([this] { Hat(SDI_HAT_CENTRED); }),
                Do([] { standin::Tick(); })};
    }
    std::string Ini() const { return SimPath("modules\\varimond.ini"); }
};

std::vector<DialogStep> Then(std::vector<DialogStep> first, const std::vector<DialogStep>& more)
{
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

}  // namespace

// The switch chosen in the dialog on the hat's up and down: written with the stick's name, read
// back at the next start. A push of the hat is one exact step at once; held, the trim runs at the
// trim's rate 400 ms after the push, until the hat is let go; the trim shows where it stopped.
TEST_F(TrimSwitchTest, ASwitchOnAHatChosenInTheDialog)
{
    Attach({"Stick"});
    ASSERT_NE(0, Dinput().SetHatCount(0, 1));
    StartFlying("TrimButton=none\r\nShowTrimPosition=1\r\nTrimRateDegreesPerSecond=2\r\n");
    std::string up, down;
    standin::DialogRun run = RunSettingsDialog(
        Then(Then({Click(IDC_TRIM_UP_BUTTON)}, PushInCapture(0)),
             Then(Then({Click(IDC_TRIM_DOWN_BUTTON)}, PushInCapture(18000)),
                  {Read(IDC_TRIM_UP_BUTTON_IN_USE, &up), Read(IDC_TRIM_DOWN_BUTTON_IN_USE, &down),
                   Click(IDOK)})));
    ASSERT_TRUE(run.Succeeded()) << run.failure;
    EXPECT_EQ("Hat #0 up on joystick Stick", up);
    EXPECT_EQ("Hat #0 down on joystick Stick", down);
    const std::string file = ReadSettings();
    for (const char* line : {"TrimUpButton=0080\r\nTrimUpButtonJoystick=Stick\r\n",
                             "TrimDownButton=0082\r\nTrimDownButtonJoystick=Stick\r\n"})
        EXPECT_NE(std::string::npos, file.find(line)) << Visible(file);

    // Read back at the next start.
    StopModule();
    standin::ClearRecords();
    StartModule();
    LoadTwentyDegreeAircraft();
    standin::Tick(2);    // the stick acquired, the hat seen centred
    standin::ClearRecords();
    standin::SetVariable(VarTrimDeflection, 0.0);
    Hat(0);
    standin::Tick();
    Hat(SDI_HAT_CENTRED);
    standin::Tick(3);
    EXPECT_EQ(std::vector<int32_t>({Command(0.25)}), SentValues(EventTrimSet)) << "a click: one step";
    EXPECT_EQ(std::vector<std::string>({"Varimond: Trim 0.25 deg nose up"}), ShownTexts());

    standin::ClearRecords();
    Hat(18000);
    standin::Tick(8);    // the step, then 350 ms of waiting
    EXPECT_EQ(1u, SentValues(EventTrimSet).size()) << "waiting";
    standin::Tick(11);   // 400 ms: the motor starts; then ten ticks of 0.1 degree
    Hat(SDI_HAT_CENTRED);
    standin::Tick(2);
    std::vector<int32_t> sent = SentValues(EventTrimSet);
    ASSERT_EQ(11u, sent.size());
    EXPECT_EQ(Command(0.0), sent.front()) << "a step down from 0.25";
    double start = Command(0.0) / TrimCommandScale * 20.0;
    EXPECT_EQ(Command(start - 1.0), sent.back()) << "ten ticks at 2 degrees a second";
    EXPECT_EQ("Varimond: Trim 1.00 deg nose down", ShownTexts().back());
}

// Run to Take-off Trim from the menu, with no take-off trim button chosen: the run says where it
// goes and lands there; the entry again stops a run where it is.
TEST_F(TrimSwitchTest, RunToTakeoffTrimFromTheMenu)
{
    StartFlying("TrimRateDegreesPerSecond=10\r\n[varimond take-off trims]\r\nAircraft1=Cessna\r\n"
                "Trim1=2.0000\r\n",
                Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, 0.0);
    EXPECT_EQ(0, standin::Send(WM_COMMAND, CmdRunTakeoffTrim));
    standin::Tick(10);
    EXPECT_EQ(Command(2.0), SentValues(EventTrimSet).back());
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim: running to 2.00 deg nose up",
                                        "Varimond: Take-off trim set: 2.00 deg nose up"}),
              ShownTexts());

    standin::ClearRecords();
    standin::SetVariable(VarTrimDeflection, 0.0);
    standin::Send(WM_COMMAND, CmdRunTakeoffTrim);
    standin::Tick(2);
    standin::Send(WM_COMMAND, CmdRunTakeoffTrim);
    standin::Tick(3);
    EXPECT_EQ(2u, SentValues(EventTrimSet).size()) << "stopped after two steps";
    EXPECT_EQ("Varimond: Take-off trim run stopped at 1.00 deg nose up", ShownTexts().back());
}
