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
    memset(&input, 0, sizeof input);
    input.kind = kind;
    input.role = TrimButtonRole::Trim;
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
    outputs.capturedRole = TrimButtonRole::Trim;
    outputs.saveTakeoffTrim = false;
    outputs.takeoffTrimDegrees = 0.0;
    outputs.logLine[0] = '\0';
}

void Send(TrimOutputs& outputs, int32_t event, int32_t value)
{
    outputs.sendEvent = true;
    outputs.event = event;
    outputs.value = value;
}

void Show(TrimOutputs& outputs, int32_t mode, const char* text)
{
    outputs.textAction = TrimTextAction::Show;
    outputs.textMode = mode;
    CopyText(outputs.text, sizeof outputs.text, text);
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
    // A take-off trim button held through the hold is no press: it must be seen up first.
    machine.takeoffButtonSeenUp = false;
}

void BeginHold(TrimMachine& machine, TrimReadings& readings)
{
    // The inhibit is not asked here: the next tick of the hold asks it.
    machine.elevatorAtPress = readings.ElevatorDeflection();
    machine.trimAtPress = readings.TrimDeflection();
    machine.mode = TrimMode::Holding;
    machine.holdSent = false;
    machine.wheelCarry = false;
}

// The end of a take-off trim run, for the log: where it ended and why.
void EndRun(TrimMachine& machine, const char* why, TrimOutputs& outputs)
{
    machine.mode = TrimMode::Idle;
    machine.takeoffButtonSeenUp = false;
    char line[kTrimLogSize];
    FormatText(line, sizeof line, "Take-off trim run ended at %.2f deg: %s",
               RadiansToDegrees(machine.run.position), why);
    Log(outputs, line);
}

// A trim key taken over: one step from the trim the host has now, kept within the limit.
void ApplyPendingKey(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings,
                     TrimOutputs& outputs, bool showPosition)
{
    int32_t key = machine.pendingKeyEvent;
    machine.pendingKeyEvent = 0;
    machine.wheelCarry = false;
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

// Whether this tick sees a press of the take-off trim button: down after it was seen up. Read only
// when there is such a button.
bool TakeoffButtonPressed(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings)
{
    if (config.takeoffButton == kNoButton)
        return false;
    bool down = readings.TakeoffButtonDown();
    bool pressed = down && machine.takeoffButtonSeenUp;
    machine.takeoffButtonSeenUp = !down;
    return pressed;
}

// A press of the take-off trim button: the trim runs from where it is to the aircraft's take-off
// trim (neutral when none is saved), both within the limit.
void BeginRun(TrimMachine& machine, TrimReadings& readings, TrimOutputs& outputs)
{
    double limit = machine.trimLimit;
    TrimRun& run = machine.run;
    run.position = ClampToLimit(readings.TrimDeflection(), limit);
    run.target = ClampToLimit(readings.TakeoffTrim(), limit);
    run.targetCommand = TrimCommand(run.target, limit);
    run.lastTimeMs = readings.ClockMs();
    run.sent = false;
    run.lastCommand = 0;
    machine.mode = TrimMode::Running;
    machine.wheelCarry = false;
    char line[kTrimLogSize];
    FormatText(line, sizeof line, "Take-off trim run from %.2f deg to %.2f deg",
               RadiansToDegrees(run.position), RadiansToDegrees(run.target));
    Log(outputs, line);
}

// A tick of a run: the position moves toward the target by the rate times the time since the
// run's last tick, never past it, and its command is sent; the target's own command ends the run.
void AdvanceRun(TrimMachine& machine, const TrimConfig& config, int32_t timeMs,
                TrimOutputs& outputs)
{
    TrimRun& run = machine.run;
    // Unsigned difference: the host's clock may wrap around; a clock that went back moves nothing.
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(timeMs) -
                                           static_cast<uint32_t>(run.lastTimeMs));
    run.lastTimeMs = timeMs;
    double move = elapsed > 0 ? config.runRadiansPerSecond * elapsed / 1000.0 : 0.0;
    double remaining = run.target - run.position;
    // What the steps' rounding leaves (far below a unit of the simulator's trim) is no distance.
    bool reached = fabs(remaining) <= move + 1e-12;
    run.position = reached ? run.target : run.position + (remaining > 0.0 ? move : -move);
    int32_t value = reached ? run.targetCommand : TrimCommand(run.position, machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    run.sent = true;
    run.lastCommand = value;
    if (reached) {
        EndRun(machine, "reached", outputs);
        ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
    }
}

void TickOfARun(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings,
                TrimOutputs& outputs)
{
    if (readings.TrimButtonDown()) {
        EndRun(machine, "the trim button", outputs);
        BeginHold(machine, readings);
        return;
    }
    if (TakeoffButtonPressed(machine, config, readings)) {
        // Stopped where it is: the trim stays at the run's last command.
        EndRun(machine, "its button", outputs);
        if (machine.run.sent)
            ShowTrimPosition(machine, config, EventTrimSet, machine.run.lastCommand, outputs);
        return;
    }
    int32_t timeMs = readings.ClockMs();
    if (readings.TrimInhibited()) {
        // Paused: the time of the pause does not count.
        machine.run.lastTimeMs = timeMs;
        return;
    }
    AdvanceRun(machine, config, timeMs, outputs);
}

void Tick(TrimMachine& machine, const TrimConfig& config, TrimReadings& readings,
          TrimOutputs& outputs)
{
    switch (machine.mode) {
    case TrimMode::Capturing: {
        ButtonCode code = readings.NewPress();
        if (code != kNoButton) {
            ButtonCode other = machine.captureRole == TrimButtonRole::Trim ? config.takeoffButton
                                                                            : config.trimButton;
            if (code == other) {
                // One button cannot be both: the capture goes on.
                Show(outputs, kPromptTextMode,
                     machine.captureRole == TrimButtonRole::Trim
                         ? "Varimond: That button is the Take-off Trim Button"
                         : "Varimond: That button is the Trim Button");
            } else {
                machine.mode = TrimMode::Idle;
                machine.takeoffButtonSeenUp = false;
                outputs.capturedButton = code;
                outputs.capturedRole = machine.captureRole;
            }
        }
        // Trim keys work during a capture as at any other time; the capture's own text (its
        // prompt, or the button it found) is what the screen shows meanwhile.
        if (machine.pendingKeyEvent != 0)
            ApplyPendingKey(machine, config, readings, outputs, false);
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
    case TrimMode::Running:
        TickOfARun(machine, config, readings, outputs);
        return;
    case TrimMode::Idle:
        if (readings.TrimButtonDown()) {
            BeginHold(machine, readings);
            return;
        }
        if (machine.pendingKeyEvent != 0) {
            // Only the key: a press of the take-off trim button in this tick is not seen.
            ApplyPendingKey(machine, config, readings, outputs, true);
            return;
        }
        // Without a usable limit the take-off trim button does nothing.
        if (TakeoffButtonPressed(machine, config, readings) && machine.trimLimit > 0.0)
            BeginRun(machine, readings, outputs);
        return;
    }
}

void TrimKey(TrimMachine& machine, const TrimConfig& config, int32_t event,
             TrimReadings& readings, TrimOutputs& outputs)
{
    if (event != EventTrimDown && event != EventTrimUp)
        return;
    // A trim key ends a run, taken over or not: both move the trim.
    if (machine.mode == TrimMode::Running)
        EndRun(machine, "a trim key", outputs);
    if (config.adjustTrimIncrements && !readings.TrimInhibited() &&
        HaveUsableLimit(machine, outputs)) {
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
    if (machine.mode == TrimMode::Running)
        EndRun(machine, "the wheel", outputs);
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

void ButtonCommand(TrimMachine& machine, TrimButtonRole role, bool joystickAttached,
                   TrimOutputs& outputs)
{
    // Without a joystick no button can be pressed: a capture would never end.
    if (!joystickAttached) {
        Show(outputs, kResultTextMode, "Varimond: No joystick found");
        Log(outputs, role == TrimButtonRole::Trim
                         ? "No joystick found: Trim Button... starts no capture"
                         : "No joystick found: Take-off Trim Button... starts no capture");
        return;
    }
    // A running hold ends (a trim key it held back waits for the next tick); a run ends. A
    // running capture starts over from the joysticks' states now.
    if (machine.mode == TrimMode::Running)
        EndRun(machine, "a capture", outputs);
    machine.mode = TrimMode::Capturing;
    machine.captureRole = role;
    outputs.captureBegins = true;
    Show(outputs, kPromptTextMode,
         role == TrimButtonRole::Trim
             ? "Varimond: Press Trim Button on Joystick, ESC to cancel"
             : "Varimond: Press Take-off Trim Button on Joystick, ESC to cancel");
}

// Save Current Trim: the trim the host has now becomes this aircraft's take-off trim.
void SaveTakeoffCommand(TrimMachine& machine, TrimReadings& readings, TrimOutputs& outputs)
{
    bool haveAircraft = machine.aircraftTitle && machine.aircraftTitle[0] != '\0';
    if (!haveAircraft || machine.trimLimit <= 0.0) {
        Show(outputs, kResultTextMode, "Varimond: No aircraft to save a take-off trim for");
        return;
    }
    outputs.saveTakeoffTrim = true;
    outputs.takeoffTrimDegrees = RadiansToDegrees(readings.TrimDeflection());
}

void Escape(TrimMachine& machine, TrimOutputs& outputs)
{
    if (machine.mode != TrimMode::Capturing)
        return;
    machine.mode = TrimMode::Idle;
    machine.takeoffButtonSeenUp = false;
    outputs.textAction = TrimTextAction::Clear;
    outputs.textMode = kPromptTextMode;
    outputs.passOn = false;
}

void AircraftLoaded(TrimMachine& machine, const TrimInput& input, TrimOutputs& outputs)
{
    // A running hold ends without a command: the deflections it began with are the old
    // aircraft's; a run ends where it is, its target the old aircraft's. A capture goes on.
    if (machine.mode == TrimMode::Holding)
        EndHold(machine);
    if (machine.mode == TrimMode::Running)
        EndRun(machine, "an aircraft load", outputs);
    machine.trimLimit = input.trimLimit > 0.0 ? input.trimLimit : 0.0;
    machine.aircraftTitle = input.aircraftTitle;
    machine.noLimitLogged = false;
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

TrimInput ButtonCommandInput(TrimButtonRole role, bool joystickAttached)
{
    TrimInput input = Input(TrimInputKind::ButtonCommand);
    input.role = role;
    input.joystickAttached = joystickAttached;
    return input;
}

TrimInput SaveTakeoffCommandInput()
{
    return Input(TrimInputKind::SaveTakeoffCommand);
}

TrimInput EscapeInput()
{
    return Input(TrimInputKind::Escape);
}

TrimInput AircraftLoadedInput(double usableTrimLimit, const char* title)
{
    TrimInput input = Input(TrimInputKind::AircraftLoaded);
    input.trimLimit = usableTrimLimit;
    input.aircraftTitle = title;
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
    machine.captureRole = TrimButtonRole::Trim;
    machine.aircraftTitle = nullptr;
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
    case TrimInputKind::ButtonCommand:
        ButtonCommand(machine, input.role, input.joystickAttached, outputs);
        return;
    case TrimInputKind::SaveTakeoffCommand:
        SaveTakeoffCommand(machine, readings, outputs);
        return;
    case TrimInputKind::Escape:
        Escape(machine, outputs);
        return;
    case TrimInputKind::AircraftLoaded:
        AircraftLoaded(machine, input, outputs);
        return;
    case TrimInputKind::Stop:
        // Stop ends whatever the machine was doing; the next start begins from a fresh one.
        if (machine.mode == TrimMode::Running)
            EndRun(machine, "the module stops", outputs);
        ResetTrimMachine(machine);
        return;
    }
}
