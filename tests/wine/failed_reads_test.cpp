// Joystick reads that fail, with the release module in the stand-in host: a stick's first read
// after start, after the settings dialog binds the sticks to its window and back, and while another
// program is in front fails, and tells nothing of its buttons. Every case of the decisions is in
// the native trim machine tests; here the host's real failures reach them: a button held through
// them is no press, a hold goes on across the dialog, and a capture's first tick counts.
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

class FailedReadsTest : public JoystickModuleTest {
protected:
    void Button(int stick, int button, bool down)
    {
        ASSERT_TRUE(Dinput().SetButton(stick, button, down ? 0x80 : 0));
    }
    // Modules > Varimond > Settings... with these steps run while it is open.
    void Settings(const std::vector<DialogStep>& steps)
    {
        standin::DialogRun run = RunSettingsDialog(steps);
        ASSERT_TRUE(run.Succeeded()) << run.failure;
    }
    // The texts shown that begin so.
    static std::vector<std::string> TextsOf(const char* start)
    {
        std::vector<std::string> texts;
        for (const std::string& text : ShownTexts()) {
            if (text.rfind(start, 0) == 0)
                texts.push_back(text);
        }
        return texts;
    }
};

}  // namespace

// A take-off trim switch left on (its button held) starts no run: not at start, not as the
// settings dialog opens and closes, not when the simulator comes back to the front. Off and on
// again, it runs the trim to the take-off trim.
TEST_F(FailedReadsTest, ATakeoffSwitchLeftOnStartsNothing)
{
    Attach({"Stick"});
    Button(0, 2, true);
    StartFlying("TakeoffTrimButton=0002\r\nTakeoffTrimButtonJoystick=Stick\r\n"
                "[varimond take-off trims]\r\nAircraft1=Cessna\r\nTrim1=5.0000\r\n",
                Titled("Cessna"));
    standin::SetVariable(VarTrimDeflection, Radians(-3.0));    // in cruise
    standin::Tick(5);
    SCOPED_TRACE("after start");
    EXPECT_EQ(std::vector<int32_t>(), SentValues(EventTrimSet));

    Settings({Do([] { standin::Tick(4); }), Click(IDCANCEL)});
    standin::Tick(5);
    EXPECT_EQ(std::vector<int32_t>(), SentValues(EventTrimSet)) << "across the dialog";

    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Other));
    standin::Tick(4);
    ASSERT_TRUE(standin::BringToFront(standin::FrontWindow::Main));
    standin::Tick(5);
    EXPECT_EQ(std::vector<int32_t>(), SentValues(EventTrimSet)) << "back in front";
    EXPECT_EQ(std::vector<std::string>(), TextsOf("Varimond: Take-off trim"));

    Button(0, 2, false);
    standin::Tick();
    Button(0, 2, true);
    standin::Tick(3);
    EXPECT_FALSE(SentValues(EventTrimSet).empty()) << "off and on again: a press";
    EXPECT_EQ(std::vector<std::string>({"Varimond: Take-off trim: running to 5.00 deg nose up"}),
              TextsOf("Varimond: Take-off trim"));
}

// A hold across the settings dialog's opening and closing goes on as if the dialog had not
// opened: the same texts, and the trim at its end the whole elevator travel since the press, as
// the same hold without the dialog gives it.
TEST_F(FailedReadsTest, AHoldGoesOnAcrossTheDialog)
{
    struct Result {
        int32_t lastHold;
        std::vector<std::string> texts;
    };
    auto hold = [this](bool withDialog) {
        Attach({"Stick"});
        StartFlying("TrimButton=0000\r\nTrimButtonJoystick=Stick\r\nShowTrimPosition=1\r\n");
        standin::SetVariable(VarElevatorDeflection, 0.0);
        Button(0, 0, true);
        standin::Tick(2);
        for (int degrees = 1; degrees <= 4; ++degrees) {
            standin::SetVariable(VarElevatorDeflection, Radians(-degrees));
            standin::Tick();
        }
        auto moreTravel = [] {
            for (int degrees = 5; degrees <= 8; ++degrees) {
                standin::SetVariable(VarElevatorDeflection, Radians(-degrees));
                standin::Tick();
            }
        };
        if (withDialog)
            Settings({Do(moreTravel), Click(IDCANCEL)});
        else
            moreTravel();
        for (int degrees = 9; degrees <= 12; ++degrees) {
            standin::SetVariable(VarElevatorDeflection, Radians(-degrees));
            standin::Tick();
        }
        Button(0, 0, false);
        standin::Tick();
        std::vector<int32_t> holds = SentValues(EventTrimHoldSet);
        Result result = {holds.empty() ? 0 : holds.back(), ShownTexts()};
        StopModule();
        Dinput().Reset();
        standin::ClearRecords();
        return result;
    };
    Result plain = hold(false);
    ASSERT_EQ(std::vector<std::string>({"Varimond: Trim 12.00 deg nose up"}), plain.texts);
    Result acrossTheDialog = hold(true);
    EXPECT_EQ(plain.lastHold, acrossTheDialog.lastHold) << "12 degrees of travel, 12 of trim";
    EXPECT_EQ(plain.texts, acrossTheDialog.texts);
}

// A trim button chosen in the dialog and still held at its OK holds only once released and
// pressed again, as one chosen from the menu.
TEST_F(FailedReadsTest, TheChoosingPressHeldAtOkHoldsNothing)
{
    Attach({"Stick"});
    StartFlying("TrimButton=none\r\n");
    std::string chosen;
    Settings({Do([] { standin::Tick(2); }), Click(IDC_TRIM_BUTTON), Do([] { standin::Tick(2); }),
              Do([this] { Button(0, 5, true); }), Do([] { standin::Tick(); }),
              Read(IDC_TRIM_BUTTON_IN_USE, &chosen), Click(IDOK)});
    ASSERT_EQ("Button #5 on joystick Stick", chosen);
    standin::ClearRecords();
    standin::Tick(5);
    EXPECT_EQ(0u, SentValues(EventTrimHoldSet).size()) << "held through OK";
    Button(0, 5, false);
    standin::Tick();
    Button(0, 5, true);
    standin::Tick(3);
    EXPECT_EQ(2u, SentValues(EventTrimHoldSet).size()) << "pressed again: it holds";
}

// A capture of the dialog's starts from the sticks as they are at its command: a press before its
// first tick, on a stick with no button in use (read only by the capture), is the button chosen.
TEST_F(FailedReadsTest, ACapturesFirstTickCounts)
{
    Attach({"Stick", "Throttle"});
    StartFlying("TrimButton=0000\r\nTrimButtonJoystick=Stick\r\n");
    std::string chosen;
    Settings({Do([] { standin::Tick(2); }), Click(IDC_TAKEOFF_BUTTON),
              Do([this] { Button(1, 4, true); }), Do([] { standin::Tick(); }),
              Read(IDC_TAKEOFF_BUTTON_IN_USE, &chosen), Click(IDCANCEL)});
    EXPECT_EQ("Button #4 on joystick Throttle", chosen);
}
