#include "trim_controller.h"

#include "../aircraft/aircraft.h"
#include "../base/host_protocol.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../base/settings.h"
#include "../base/text.h"
#include "../joystick/joystick.h"
#include "trim_math.h"

namespace {

TrimState trimState = {0x0000, 1, 0, 0, 0, 0, 0.0, 0.0, 0};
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

// Without a usable limit (before the first aircraft, or none found) nothing is sent: every
// command would be a division by zero or scaled by nonsense.
void SendTrimCommand(int32_t event, double deflection)
{
    double limit = CurrentTrimParameters().trimLimit;
    if (IsUsableTrimLimit(limit))
        SendEvent(event, TrimCommand(deflection, limit));
}

void FinishCapture(ButtonCode code)
{
    trimState.capturing = 0;
    trimState.trimButton = code;
    WriteProfileHex("TrimButton", code);
    char name[128] = "";
    GetButtonName(name, sizeof name, code);
    char text[256];
    FormatText(text, sizeof text, "Varimond: Trim Button is %s", name);
    ShowText(text, 4);
}

}  // namespace

const TrimState& CurrentTrimState()
{
    return trimState;
}

void SetTrimButton(ButtonCode code)
{
    trimState.trimButton = code;
}

void SetAdjustTrimIncrements(bool on)
{
    trimState.adjustTrimIncrements = on ? 1 : 0;
}

void SetTrimWithMouseWheel(bool on)
{
    trimState.trimWithMouseWheel = on ? 1 : 0;
}

void StartTrimButtonCapture()
{
    trimState.holding = 0;
    trimState.capturing = 1;
}

void EndHoldForNewAircraft()
{
    if (!trimState.holding)
        return;
    trimState.holding = 0;
    trimState.pendingKeyEvent = 0;
}

void TrimTick()
{
    if (trimState.capturing) {
        ButtonCode code = PollForAnyButton();
        if (code != kNoButton)
            FinishCapture(code);
        return;
    }
    if (trimState.holding) {
        if (IsTrimInhibited() || !IsButtonPressed(trimState.trimButton)) {
            // The trim stays where the last command put it; a key taken over meanwhile is dropped.
            trimState.pendingKeyEvent = 0;
            trimState.holding = 0;
            return;
        }
        double limit = CurrentTrimParameters().trimLimit;
        double d = HoldDeflection(ReadVariable(VarElevatorDeflection), trimState.elevatorAtPress,
                                  trimState.trimAtPress, limit);
        SendTrimCommand(EventTrimHoldSet, d);
        return;
    }
    if (IsButtonPressed(trimState.trimButton)) {
        trimState.elevatorAtPress = ReadVariable(VarElevatorDeflection);
        trimState.trimAtPress = ReadVariable(VarTrimDeflection);
        trimState.holding = 1;
        return;
    }
    if (trimState.pendingKeyEvent != 0) {
        double trim = ReadVariable(VarTrimDeflection);
        double x = trimState.pendingKeyEvent == EventTrimDown ? trim - TrimStepRadians
                                                              : trim + TrimStepRadians;
        SendTrimCommand(EventTrimSet, x);
        trimState.pendingKeyEvent = 0;
    }
}

bool TrimMessageFilter(HWND, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_KEYDOWN) {
        if (wParam == VK_ESCAPE && trimState.capturing) {
            trimState.capturing = 0;
            ShowText(nullptr, 1);
            return false;
        }
        return true;
    }
    if (message == WM_MOUSEWHEEL) {
        int32_t time = static_cast<int32_t>(GetMessageTime());
        if (time == trimState.lastWheelTime)
            return true;    // this wheel message was seen already
        trimState.lastWheelTime = time;
        if (!trimState.trimWithMouseWheel || IsTrimInhibited() || LOWORD(wParam) != 0 ||
            !HaveUsableTrimLimit())
            return true;
        int delta = static_cast<int16_t>(HIWORD(wParam));
        double x = ReadVariable(VarTrimDeflection) - delta * WheelTrimPerUnit;
        SendTrimCommand(EventTrimSet, x);
        return false;
    }
    return true;
}

bool TrimKeyFilter(int32_t event)
{
    if ((event == EventTrimDown || event == EventTrimUp) && trimState.adjustTrimIncrements &&
        !IsTrimInhibited() && HaveUsableTrimLimit()) {
        trimState.pendingKeyEvent = event;
        return false;
    }
    return true;
}
