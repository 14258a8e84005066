#include "trim_machine.h"

#include <math.h>
#include <string.h>

#include "../aircraft/trim_limit.h"
#include "../base/host_protocol.h"
#include "../base/text.h"
#include "trim_math.h"
#include "trim_texts.h"

namespace {

// The display mode of the texts that answer the pilot (a step's trim, a capture's result).
constexpr int32_t kResultTextMode = 4;
// The display mode of the capture's prompt, which stays on screen until the capture ends.
constexpr int32_t kPromptTextMode = 1;

TrimInput Input(TrimInputKind kind)
{
    TrimInput input;
    input.kind = kind;
    input.keyEvent = 0;
    input.wheelDelta = 0;
    input.wheelModifiers = false;
    input.messageTime = 0;
    input.trimLimit = 0.0;
    input.joystickAttached = false;
    return input;
}

void ClearOutputs(TrimOutputs& outputs)
{
    outputs.passOn = true;
    outputs.sendEvent = false;
    outputs.event = 0;
    outputs.value = 0;
    outputs.textAction = TrimTextAction::None;
    outputs.textMode = 0;
    outputs.text[0] = '\0';
    outputs.captureBegins = false;
    outputs.capturedButton = kNoButton;
    outputs.logLine[0] = '\0';
}

void Send(TrimOutputs& outputs, int32_t event, int32_t value)
{
    outputs.sendEvent = true;
    outputs.event = event;
    outputs.value = value;
}

void Log(TrimOutputs& outputs, const char* line)
{
    CopyText(outputs.logLine, sizeof outputs.logLine, line);
}

// While the loaded aircraft gives no usable trim limit (none before the first aircraft, or none
// in its files), the module cannot scale a command: the simulator's own trim keys and wheel trim
// then stay the pilot's. Logged once per aircraft.
bool HaveUsableLimit(TrimMachine& machine, TrimOutputs& outputs)
{
    if (machine.trimLimit > 0.0)
        return true;
    if (!machine.noLimitLogged) {
        machine.noLimitLogged = true;
        Log(outputs, "No usable elevator trim limit: trim keys and wheel left to the simulator");
    }
    return false;
}

// The trim, in degrees, that a command of the module sets: pilots without a force-feedback stick
// cannot feel where the trim is. The capture's prompt stays on screen while a capture runs.
void ShowTrimPosition(const TrimMachine& machine, const TrimConfig& config, int32_t event,
                      int32_t value, TrimOutputs& outputs)
{
    if (!config.showTrimPosition || machine.mode == TrimMode::Capturing)
        return;
    double radians = value / TrimCommandScale * machine.trimLimit;
    if (event == EventTrimHoldSet)
        radians = -radians;
    outputs.textAction = TrimTextAction::Show;
    outputs.textMode = kResultTextMode;
    FormatTrimPosition(outputs.text, sizeof outputs.text, RadiansToDegrees(radians));
}

void EndHold(TrimMachine& machine)
{
    machine.mode = TrimMode::Idle;
    machine.pendingKeyEvent = 0;    // a key taken over during the hold is dropped with it
}

// A trim key taken over: one step from the trim the host has now, kept within the limit.
void ApplyPendingKey(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings,
                     TrimOutputs& outputs, bool showPosition)
{
    int32_t key = machine.pendingKeyEvent;
    machine.pendingKeyEvent = 0;
    double trim = readings.TrimDeflection();
    double x = key == EventTrimDown ? trim - config.stepRadians : trim + config.stepRadians;
    // An aircraft without a usable limit may have been loaded since the key was taken over.
    if (machine.trimLimit <= 0.0)
        return;
    int32_t value = TrimCommand(ClampToLimit(x, machine.trimLimit), machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    if (showPosition)
        ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
}

void Tick(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings,
          TrimOutputs& outputs)
{
    switch (machine.mode) {
    case TrimMode::Capturing: {
        ButtonCode code = readings.NewPress();
        bool captured = code != kNoButton;
        if (captured) {
            machine.mode = TrimMode::Idle;
            outputs.capturedButton = code;
        }
        // Trim keys work during a capture as at any other time; the capture's own text (its
        // prompt, or the button it found) is what the screen shows meanwhile.
        if (machine.pendingKeyEvent != 0) {
            machine.wheelCarry = false;
            ApplyPendingKey(machine, config, readings, outputs, false);
        }
        return;
    }
    case TrimMode::Holding: {
        // The inhibit is read first; the button only while the trim is not inhibited.
        if (readings.TrimInhibited() || !readings.TrimButtonDown()) {
            // Nothing is sent: the trim stays where the last command put it.
            EndHold(machine);
            if (machine.holdSent)
                ShowTrimPosition(machine, config, EventTrimHoldSet, machine.lastHoldCommand,
                                 outputs);
            return;
        }
        double d = HoldDeflection(readings.ElevatorDeflection(), machine.elevatorAtPress,
                                  machine.trimAtPress, machine.trimLimit);
        machine.wheelCarry = false;
        if (machine.trimLimit <= 0.0)
            return;    // no usable limit: a hold sends nothing
        machine.lastHoldCommand = TrimCommand(d, machine.trimLimit);
        machine.holdSent = true;
        Send(outputs, EventTrimHoldSet, machine.lastHoldCommand);
        return;
    }
    case TrimMode::Idle:
        if (readings.TrimButtonDown()) {
            // The inhibit is not asked here: the next tick of the hold asks it.
            machine.elevatorAtPress = readings.ElevatorDeflection();
            machine.trimAtPress = readings.TrimDeflection();
            machine.mode = TrimMode::Holding;
            machine.holdSent = false;
            machine.wheelCarry = false;
            return;
        }
        if (machine.pendingKeyEvent != 0) {
            machine.wheelCarry = false;
            ApplyPendingKey(machine, config, readings, outputs, true);
        }
        return;
    }
}

void TrimKey(TrimMachine& machine, const TrimConfig& config, int32_t event,
             TrimReadings& readings, TrimOutputs& outputs)
{
    if ((event == EventTrimDown || event == EventTrimUp) && config.adjustTrimIncrements &&
        !readings.TrimInhibited() && HaveUsableLimit(machine, outputs)) {
        machine.pendingKeyEvent = event;
        outputs.passOn = false;
    }
}

void Wheel(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
           TrimReadings& readings, TrimOutputs& outputs)
{
    if (input.messageTime == machine.lastWheelTime)
        return;    // this wheel message was seen already
    machine.lastWheelTime = input.messageTime;
    if (!config.trimWithMouseWheel || readings.TrimInhibited() || input.wheelModifiers ||
        !HaveUsableLimit(machine, outputs))
        return;
    double limit = machine.trimLimit;
    double trim = readings.TrimDeflection();
    // Positive deltas (away from the pilot) trim down.
    double units;
    if (machine.wheelCarry && fabs(CommandUnits(trim, limit) - machine.wheelCommand) < 0.5)
        units = machine.wheelUnits - CommandUnits(input.wheelDelta * config.wheelRadiansPerUnit, limit);
    else
        units = CommandUnits(trim - input.wheelDelta * config.wheelRadiansPerUnit, limit);
    int32_t value;
    if (units > TrimCommandScale || units < -TrimCommandScale) {
        // At the limit whatever was left over is dropped: the next turn back starts from there.
        value = units > 0.0 ? 16383 : -16383;
        machine.wheelCarry = false;
    } else {
        value = TruncateCommand(units);
        machine.wheelCarry = units == units;
        machine.wheelUnits = units;
        machine.wheelCommand = value;
    }
    Send(outputs, EventTrimSet, value);
    ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
    outputs.passOn = false;
}

void TrimButtonCommand(TrimMachine& machine, bool joystickAttached, TrimOutputs& outputs)
{
    // Without a joystick no button can be pressed: a capture would never end.
    if (!joystickAttached) {
        outputs.textAction = TrimTextAction::Show;
        outputs.textMode = kResultTextMode;
        CopyText(outputs.text, sizeof outputs.text, "Varimond: No joystick found");
        Log(outputs, "No joystick found: Trim Button... starts no capture");
        return;
    }
    // A running hold ends; a trim key it held back waits for the next tick. A running capture
    // starts over from the joysticks' states now.
    machine.mode = TrimMode::Capturing;
    outputs.captureBegins = true;
    outputs.textAction = TrimTextAction::Show;
    outputs.textMode = kPromptTextMode;
    CopyText(outputs.text, sizeof outputs.text,
             "Varimond: Press Trim Button on Joystick, ESC to cancel");
}

void Escape(TrimMachine& machine, TrimOutputs& outputs)
{
    if (machine.mode != TrimMode::Capturing)
        return;
    machine.mode = TrimMode::Idle;
    outputs.textAction = TrimTextAction::Clear;
    outputs.textMode = kPromptTextMode;
    outputs.passOn = false;
}

void AircraftLoaded(TrimMachine& machine, double usableTrimLimit)
{
    machine.trimLimit = usableTrimLimit > 0.0 ? usableTrimLimit : 0.0;
    machine.noLimitLogged = false;
    // A running hold ends without a command: the deflections it began with are the old
    // aircraft's. A capture goes on.
    if (machine.mode == TrimMode::Holding)
        EndHold(machine);
}

}  // namespace

TrimInput TickInput()
{
    return Input(TrimInputKind::Tick);
}

TrimInput TrimKeyInput(int32_t event)
{
    TrimInput input = Input(TrimInputKind::TrimKey);
    input.keyEvent = event;
    return input;
}

TrimInput WheelInput(int32_t delta, bool modifiers, int32_t messageTime)
{
    TrimInput input = Input(TrimInputKind::Wheel);
    input.wheelDelta = delta;
    input.wheelModifiers = modifiers;
    input.messageTime = messageTime;
    return input;
}

TrimInput TrimButtonCommandInput(bool joystickAttached)
{
    TrimInput input = Input(TrimInputKind::TrimButtonCommand);
    input.joystickAttached = joystickAttached;
    return input;
}

TrimInput EscapeInput()
{
    return Input(TrimInputKind::Escape);
}

TrimInput AircraftLoadedInput(double usableTrimLimit)
{
    TrimInput input = Input(TrimInputKind::AircraftLoaded);
    input.trimLimit = usableTrimLimit;
    return input;
}

TrimInput StopInput()
{
    return Input(TrimInputKind::Stop);
}

void ResetTrimMachine(TrimMachine& machine)
{
    memset(&machine, 0, sizeof machine);    // padding too: two fresh machines compare equal
    machine.mode = TrimMode::Idle;
    machine.trimLimit = 0.0;
    machine.noLimitLogged = false;
    machine.elevatorAtPress = 0.0;
    machine.trimAtPress = 0.0;
    machine.holdSent = false;
    machine.lastHoldCommand = 0;
    machine.pendingKeyEvent = 0;
    machine.lastWheelTime = 0;
    machine.wheelCarry = false;
    machine.wheelUnits = 0.0;
    machine.wheelCommand = 0;
}

void StepTrimMachine(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                     TrimReadings& readings, TrimOutputs& outputs)
{
    ClearOutputs(outputs);
    // The wheel's carry belongs to a run of wheel messages: any other input of the trim ends it.
    // Ticks drop it where they move the trim; the host's other key events leave it alone.
    bool otherTrimInput = input.kind == TrimInputKind::TrimKey
                              ? input.keyEvent == EventTrimDown || input.keyEvent == EventTrimUp
                              : input.kind != TrimInputKind::Tick && input.kind != TrimInputKind::Wheel;
    if (otherTrimInput)
        machine.wheelCarry = false;
    switch (input.kind) {
    case TrimInputKind::Tick:
        Tick(machine, config, readings, outputs);
        return;
    case TrimInputKind::TrimKey:
        TrimKey(machine, config, input.keyEvent, readings, outputs);
        return;
    case TrimInputKind::Wheel:
        Wheel(machine, config, input, readings, outputs);
        return;
    case TrimInputKind::TrimButtonCommand:
        TrimButtonCommand(machine, input.joystickAttached, outputs);
        return;
    case TrimInputKind::Escape:
        Escape(machine, outputs);
        return;
    case TrimInputKind::AircraftLoaded:
        AircraftLoaded(machine, input.trimLimit);
        return;
    case TrimInputKind::Stop:
        // Stop ends whatever the machine was doing; the next start begins from a fresh one.
        ResetTrimMachine(machine);
        return;
    }
}
