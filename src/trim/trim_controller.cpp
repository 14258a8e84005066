#include "trim_controller.h"

#include "../aircraft/aircraft.h"
#include "../aircraft/trim_limit.h"
#include "../base/host_protocol.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../base/text.h"
#include "../joystick/joystick.h"
#include "trim_math.h"
#include "trim_settings.h"

namespace {

TrimRunState run = {0x0000, 0, 0, 0, 0.0, 0.0, 0, 0, 0};
// The aircraft load for which the pilot's first trim key or wheel turn without a usable limit
// was logged.
uint32_t noLimitLoggedForLoad = UINT32_MAX;

// While the loaded aircraft gives no usable trim limit (none before the first aircraft, or a
// limit that is not a positive number), the module cannot scale a command: the simulator's own
// trim keys and wheel trim then stay the pilot's. Logged once per aircraft.
bool HaveUsableTrimLimit()
{
    if (IsUsableTrimLimit(CurrentTrimParameters().trimLimit))
        return true;
    if (noLimitLoggedForLoad != AircraftLoadCount()) {
        noLimitLoggedForLoad = AircraftLoadCount();
        LogMessage("No usable elevator trim limit: trim keys and wheel left to the simulator");
    }
    return false;
}

// One trim key or wheel notch, in radians. The standard quarter degree is the exact constant.
double StepRadians()
{
    double degrees = CurrentTrimOptions().trimStepDegrees;
    return degrees == kDefaultTrimStepDegrees ? TrimStepRadians : DegreesToRadians(degrees);
}

// A notch is a wheel delta of 120: one step.
double WheelRadiansPerUnit()
{
    bool standard = CurrentTrimOptions().trimStepDegrees == kDefaultTrimStepDegrees;
    return standard ? WheelTrimPerUnit : StepRadians() / 120.0;
}

// The trim, in degrees, that a command the module sent sets, from the module's own limit:
// pilots without a force-feedback stick cannot feel where the trim is. The capture's prompt
// stays on screen while a capture runs.
void ShowTrimPosition(int32_t event, int32_t value)
{
    if (!CurrentTrimOptions().showTrimPosition || run.capturing)
        return;
    double radians = value / TrimCommandScale * CurrentTrimParameters().trimLimit;
    if (event == EventTrimHoldSet)
        radians = -radians;
    char text[64];
    FormatText(text, sizeof text, "Varimond: Trim %+.2f deg", RadiansToDegrees(radians));
    ShowText(text, 4);
}

// Without a usable limit (before the first aircraft, or none found) nothing is sent: every
// command would be a division by zero or scaled by nonsense. True with the value when sent.
bool SendTrimCommand(int32_t event, double deflection, int32_t* value)
{
    double limit = CurrentTrimParameters().trimLimit;
    if (!IsUsableTrimLimit(limit))
        return false;
    *value = TrimCommand(deflection, limit);
    SendEvent(event, *value);
    return true;
}

// A key step or a wheel turn: sent at once, and shown when the pilot asked for it.
void SendTrimStep(double deflection)
{
    int32_t value;
    if (SendTrimCommand(EventTrimSet, deflection, &value))
        ShowTrimPosition(EventTrimSet, value);
}

void EndHold()
{
    run.holding = 0;
    run.pendingKeyEvent = 0;    // a key taken over during the hold is dropped with it
}

void FinishCapture(ButtonCode code)
{
    run.capturing = 0;
    run.trimButton = code;
    SaveTrimButton(code, JoystickName(ButtonDevice(code)));
    char name[128] = "";
    GetButtonName(name, sizeof name, code);
    char text[256];
    FormatText(text, sizeof text, "Varimond: Trim Button is %s", name);
    ShowText(text, 4);
}

}  // namespace

const TrimRunState& CurrentTrimRunState()
{
    return run;
}

void SetTrimButton(ButtonCode code)
{
    run.trimButton = code;
}

void StartTrimButtonCapture()
{
    run.holding = 0;
    run.capturing = 1;
    StartButtonCapture();
}

void EndHoldForNewAircraft()
{
    if (run.holding)
        EndHold();
}

void TrimTick()
{
    if (run.capturing) {
        ButtonCode code = PollForAnyButton();
        if (code != kNoButton)
            FinishCapture(code);
        return;
    }
    if (run.holding) {
        if (IsTrimInhibited() || !IsButtonPressed(run.trimButton)) {
            // The trim stays where the last command put it.
            EndHold();
            if (run.holdSent)
                ShowTrimPosition(EventTrimHoldSet, run.lastHoldCommand);
            return;
        }
        double limit = CurrentTrimParameters().trimLimit;
        double d = HoldDeflection(ReadVariable(VarElevatorDeflection), run.elevatorAtPress,
                                  run.trimAtPress, limit);
        if (SendTrimCommand(EventTrimHoldSet, d, &run.lastHoldCommand))
            run.holdSent = 1;
        return;
    }
    if (IsButtonPressed(run.trimButton)) {
        run.elevatorAtPress = ReadVariable(VarElevatorDeflection);
        run.trimAtPress = ReadVariable(VarTrimDeflection);
        run.holding = 1;
        run.holdSent = 0;
        return;
    }
    if (run.pendingKeyEvent != 0) {
        double trim = ReadVariable(VarTrimDeflection);
        double step = StepRadians();
        double x = run.pendingKeyEvent == EventTrimDown ? trim - step : trim + step;
        run.pendingKeyEvent = 0;
        SendTrimStep(x);
    }
}

bool TrimKeyDown(WPARAM key)
{
    if (key == VK_ESCAPE && run.capturing) {
        run.capturing = 0;
        ShowText(nullptr, 1);
        return false;
    }
    return true;
}

bool TrimWheel(WPARAM wParam)
{
    int32_t time = static_cast<int32_t>(GetMessageTime());
    if (time == run.lastWheelTime)
        return true;    // this wheel message was seen already
    run.lastWheelTime = time;
    if (!CurrentTrimOptions().trimWithMouseWheel || IsTrimInhibited() || LOWORD(wParam) != 0 ||
        !HaveUsableTrimLimit())
        return true;
    int delta = static_cast<int16_t>(HIWORD(wParam));
    SendTrimStep(ReadVariable(VarTrimDeflection) - delta * WheelRadiansPerUnit());
    return false;
}

bool TrimKeyFilter(int32_t event)
{
    if ((event == EventTrimDown || event == EventTrimUp) &&
        CurrentTrimOptions().adjustTrimIncrements && !IsTrimInhibited() && HaveUsableTrimLimit()) {
        run.pendingKeyEvent = event;
        return false;
    }
    return true;
}
