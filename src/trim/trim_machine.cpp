#include "trim_machine.h"

#include <math.h>
#include <string.h>

#include "../base/angles.h"
#include "../base/host_protocol.h"
#include "../base/text.h"

namespace {

// The display mode of the texts that answer the pilot (a step's trim, a capture's result).
constexpr int32_t kResultTextMode = 4;
// The display mode of the capture's prompt, which stays on screen until the capture ends.
constexpr int32_t kPromptTextMode = 1;
// After the module bound the joysticks to another window, a hold outlasts the failed reads of at
// most this long: a stick is acquired again at its next read.
constexpr int32_t kReboundGraceMs = 500;
// A trim switch held this long after its press runs the trim: a click is a step.
constexpr int32_t kSwitchRunDelayMs = 400;

// How much a text counts against another of the same input: the higher stays.
enum TrimTextRank : uint8_t {
    RankTrimPosition = 1,
    RankRun = 2,
    RankAnswer = 3,    // a capture's prompt or result, a command's answer, the start's notices
};

void ClearOutputs(TrimOutputs& outputs)
{
    outputs.passOn = true;
    outputs.sendEvent = false;
    outputs.event = 0;
    outputs.value = 0;
    outputs.textAction = TrimTextAction::None;
    outputs.textMode = 0;
    outputs.text[0] = '\0';
    outputs.textRank = 0;
    outputs.dialog.kind = TrimDialogAnswer::None;
    outputs.dialog.role = TrimButtonRole::Trim;
    outputs.dialog.code = kNoButton;
    outputs.dialog.stick = "";
    outputs.dialog.line[0] = '\0';
    outputs.captureBegins = false;
    outputs.logLineCount = 0;
    outputs.logLinesDropped = 0;
}

void Send(TrimOutputs& outputs, int32_t event, int32_t value)
{
    outputs.sendEvent = true;
    outputs.event = event;
    outputs.value = value;
}

// Whether a text of this rank may be shown: not over a text of a higher rank from this input.
bool TextTakes(TrimOutputs& outputs, uint8_t rank)
{
    if (outputs.textRank > rank)
        return false;
    outputs.textRank = rank;
    outputs.textAction = TrimTextAction::Show;
    return true;
}

void Show(TrimOutputs& outputs, int32_t mode, const char* text, uint8_t rank = RankAnswer)
{
    if (!TextTakes(outputs, rank))
        return;
    outputs.textMode = mode;
    CopyText(outputs.text, sizeof outputs.text, text);
}

// What the settings dialog is told; its line is filled by the caller ("" clears it).
char* Answer(TrimOutputs& outputs, TrimDialogAnswer::Kind kind, TrimButtonRole role)
{
    outputs.dialog.kind = kind;
    outputs.dialog.role = role;
    outputs.dialog.code = kNoButton;
    outputs.dialog.stick = "";
    outputs.dialog.line[0] = '\0';
    return outputs.dialog.line;
}

// A new line of the log for a Format function of trim_texts to fill. Past kTrimLogLines the line
// goes nowhere and is counted.
char* LogLine(TrimOutputs& outputs)
{
    if (outputs.logLineCount >= kTrimLogLines) {
        ++outputs.logLinesDropped;
        return outputs.droppedLine;
    }
    return outputs.logLines[outputs.logLineCount++];
}

const char* SettingsPathOf(const TrimConfig& config)
{
    return config.settingsPath ? config.settingsPath : "";
}

// Degrees for the log: a trim at zero is 0.00, never -0.00.
double LoggedDegrees(double radians)
{
    double degrees = RadiansToDegrees(radians);
    return degrees == 0.0 ? 0.0 : degrees;
}

const ButtonRoleRecord& RoleAt(int index)
{
    return kButtonRoles[index];
}

const char* StickOf(TrimHost& host, ButtonCode code)
{
    return StickOfButton(host.Sticks(), code);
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
        FormatNoLimitLog(LogLine(outputs), kTrimLogSize);
    }
    return false;
}

// The trim, in radians, that a command of the module sets.
double CommandTrim(const TrimMachine& machine, int32_t event, int32_t value)
{
    double radians = value / TrimCommandScale * machine.trimLimit;
    return event == EventTrimHoldSet ? -radians : radians;
}

// The trim, in degrees, that a command of the module sets: pilots without a force-feedback stick
// cannot feel where the trim is. The capture's prompt stays on screen while a capture runs.
void ShowTrimPosition(const TrimMachine& machine, const TrimConfig& config, int32_t event,
                      int32_t value, TrimOutputs& outputs)
{
    if (!config.showTrimPosition || machine.mode == TrimMode::Capturing)
        return;
    char text[kTrimTextSize];
    FormatTrimPosition(text, sizeof text, RadiansToDegrees(CommandTrim(machine, event, value)));
    Show(outputs, kResultTextMode, text, RankTrimPosition);
}

// What a run's end tells the pilot: where it landed, where it stopped, or nothing (the module
// stops).
enum class RunEndText : uint8_t { None, Landed, Stopped };

constexpr uint8_t ModeBit(TrimMode mode)
{
    return static_cast<uint8_t>(1u << static_cast<unsigned>(mode));
}
constexpr uint8_t kHold = ModeBit(TrimMode::Holding);
constexpr uint8_t kCapture = ModeBit(TrimMode::Capturing);
constexpr uint8_t kRun = ModeBit(TrimMode::Running);
constexpr uint8_t kSwitch = ModeBit(TrimMode::Switching);
constexpr uint8_t kEveryMode = kHold | kCapture | kRun | kSwitch;

// Each cause of a mode's end: which modes it ends, and what it brings with it. The mode decides
// which of these apply to it: a hold keeps or drops a waiting key, shows its last command and may
// leave its button disarmed; a run logs where it ended and why, and says so on screen; a switch
// shows where its motor left the trim and may leave its button disarmed; a capture clears its
// prompt, or tells the dialog that its capture ended.
struct ModeExitRecord {
    ModeExit cause;
    uint8_t ends;               // the modes it ends (ModeBit)
    const char* runEndWords;    // a run's end in the log: "... ended at 0.50 deg: <words>"
    bool dropsWaitingKey;       // a trim key taken over during a hold goes with it
    bool showsTrim;             // where a hold or a switch left the trim, with ShowTrimPosition
    RunEndText runText;         // a run's end on screen
    bool disarmsItsButton;      // the mode's button acts again only once it is seen up
    bool clearsPrompt;          // a menu capture's prompt leaves the screen
};

const ModeExitRecord kModeExits[] = {
    {ModeExit::Released, kHold | kSwitch, "its button released", true, true, RunEndText::None,
     false, false},
    // As a release; the button, whose state nobody knows, must be seen up before it acts again.
    {ModeExit::Unreadable, kHold | kSwitch, "its stick not read", true, true, RunEndText::None,
     true, false},
    {ModeExit::Inhibited, kHold, "the trim inhibited", true, true, RunEndText::None, false, false},
    {ModeExit::Reached, kRun | kSwitch, "reached", false, true, RunEndText::Landed, false, false},
    {ModeExit::ItsButton, kRun, "its button", false, false, RunEndText::Stopped, false, false},
    {ModeExit::ItsCommand, kRun, "its menu entry", false, false, RunEndText::Stopped, false, false},
    {ModeExit::SwitchPressed, kRun, "the trim switch", false, false, RunEndText::Stopped, false,
     false},
    {ModeExit::TakeoffPressed, kSwitch, "the take-off trim button", false, true, RunEndText::None,
     false, false},
    {ModeExit::SwitchesMet, kSwitch, "both switch buttons", false, true, RunEndText::None, false,
     false},
    {ModeExit::TrimKey, kRun | kSwitch, "a trim key", false, false, RunEndText::Stopped, false,
     false},
    {ModeExit::Wheel, kRun | kSwitch, "the wheel", false, false, RunEndText::Stopped, false, false},
    {ModeExit::HoldBegins, kRun | kSwitch, "the trim button", false, false, RunEndText::Stopped,
     false, false},
    // A capture during a hold: a key it held back is applied at the next tick; one capture ends
    // another, which starts over.
    {ModeExit::CaptureBegins, kEveryMode, "a capture", false, false, RunEndText::Stopped, false,
     false},
    {ModeExit::AircraftLoad, kHold | kRun | kSwitch, "an aircraft load", true, false,
     RunEndText::Stopped, false, false},
    {ModeExit::Escape, kCapture, "Esc", false, false, RunEndText::None, false, true},
    {ModeExit::Captured, kCapture, "a button chosen", false, false, RunEndText::None, false, false},
    {ModeExit::Stop, kEveryMode, "the module stops", true, false, RunEndText::None, false, false},
    {ModeExit::ButtonChanged, kHold | kRun | kSwitch, "its button changed", true, false,
     RunEndText::Stopped, false, false},
    // The settings dialog is the one place a button is chosen while it is open.
    {ModeExit::DialogOpens, kCapture, "the settings dialog", false, false, RunEndText::None, false,
     true},
    {ModeExit::DialogCaptureEnds, kCapture, "the settings dialog", false, false, RunEndText::None,
     false, false},
};

const ModeExitRecord& ExitRecordOf(ModeExit cause)
{
    for (const ModeExitRecord& record : kModeExits) {
        if (record.cause == cause)
            return record;
    }
    return kModeExits[0];
}

// A button that acts on each press (the take-off trim button, a trim switch) must be seen up after
// any mode's end: held through a hold or a capture, it is no press.
void DisarmPressButtons(TrimMachine& machine)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        if (ActsOnPress(RoleAt(role).action))
            machine.armed[role] = false;
    }
}

// Where the motor is: the trim its last command set, or where it began before it sent one.
double MotorTrim(const TrimMachine& machine)
{
    const TrimMotor& motor = machine.motor;
    return motor.sent ? CommandTrim(machine, EventTrimSet, motor.lastCommand) : motor.position;
}

// A run's text: where it goes (landed false) or where it went (true), and why there.
void ShowRunTarget(const TrimMachine& machine, bool landed, TrimOutputs& outputs)
{
    char text[kTrimTextSize];
    double target = CommandTrim(machine, EventTrimSet, machine.motor.targetCommand);
    FormatTakeoffRun(text, sizeof text, machine.takeoffTrimReason, machine.aircraftTitle,
                     RadiansToDegrees(target), landed);
    Show(outputs, kResultTextMode, text, RankRun);
}

void ShowRunEnd(const TrimMachine& machine, RunEndText runText, TrimOutputs& outputs)
{
    if (runText == RunEndText::Landed) {
        ShowRunTarget(machine, true, outputs);
    } else if (runText == RunEndText::Stopped) {
        char text[kTrimTextSize];
        FormatTakeoffRunStopped(text, sizeof text, RadiansToDegrees(MotorTrim(machine)));
        Show(outputs, kResultTextMode, text, RankRun);
    }
}

// Leaves the running mode for idle, with every effect of that end, when the cause ends that mode;
// true when it did.
bool EndMode(TrimMachine& machine, const TrimConfig& config, ModeExit cause, TrimOutputs& outputs)
{
    const ModeExitRecord& exit = ExitRecordOf(cause);
    if (!(exit.ends & ModeBit(machine.mode)))
        return false;
    switch (machine.mode) {
    case TrimMode::Idle:
        return false;
    case TrimMode::Holding:
        if (exit.dropsWaitingKey)
            machine.pendingKeyEvent = 0;
        // Nothing is sent: the trim stays where the last command put it.
        if (exit.showsTrim && machine.hold.sent)
            ShowTrimPosition(machine, config, EventTrimHoldSet, machine.hold.lastCommand, outputs);
        if (exit.disarmsItsButton)
            machine.armed[RoleIndex(machine.modeRole)] = false;
        break;
    case TrimMode::Running:
        FormatRunEndedLog(LogLine(outputs), kTrimLogSize, LoggedDegrees(machine.motor.position),
                          exit.runEndWords);
        ShowRunEnd(machine, exit.runText, outputs);
        break;
    case TrimMode::Switching:
        // Where the motor left the trim; a switch released before it ran showed its step already.
        if (exit.showsTrim && machine.motor.sent)
            ShowTrimPosition(machine, config, EventTrimSet, machine.motor.lastCommand, outputs);
        if (exit.disarmsItsButton)
            machine.armed[RoleIndex(machine.modeRole)] = false;
        break;
    case TrimMode::Capturing:
        // The dialog learns of its capture's end, whatever ended it, unless it chose a button; the
        // dialog's capture shows no prompt on the host's screen.
        if (machine.capture.choiceFor == CaptureFor::Dialog) {
            if (cause != ModeExit::Captured)
                Answer(outputs, TrimDialogAnswer::CaptureEnded, machine.modeRole);
        } else if (exit.clearsPrompt) {
            outputs.textAction = TrimTextAction::Clear;
            outputs.textMode = kPromptTextMode;
            outputs.textRank = RankAnswer;
        }
        break;
    }
    machine.mode = TrimMode::Idle;
    DisarmPressButtons(machine);
    return true;
}

// A trim key taken over: one step from the trim the host has now, kept within the limit. True when
// a command went out, with the trim it sets in *trimSet.
bool ApplyPendingKey(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                     TrimOutputs& outputs, bool showPosition, double* trimSet)
{
    int32_t key = machine.pendingKeyEvent;
    machine.pendingKeyEvent = 0;
    double trim = host.TrimDeflection();
    double x = key == EventTrimDown ? trim - config.stepRadians : trim + config.stepRadians;
    // An aircraft without a usable limit may have been loaded since the key was taken over.
    if (machine.trimLimit <= 0.0)
        return false;
    int32_t value = TrimCommand(ClampToLimit(x, machine.trimLimit), machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    if (showPosition)
        ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
    *trimSet = CommandTrim(machine, EventTrimSet, value);
    return true;
}

// The bit of a button's stick among those the module bound anew; none for a code of no stick read.
uint8_t StickBit(ButtonCode code)
{
    int device = ButtonDevice(code);
    return code != kNoButton && device < kMaxJoysticks ? static_cast<uint8_t>(1u << device) : 0;
}

// A button read: a read that succeeded ends, for its stick, the time in which failed reads after
// the module's own binding of the joysticks keep a hold or a switch going.
ButtonRead ReadButtonOf(TrimMachine& machine, TrimHost& host, ButtonCode code)
{
    ButtonRead read = host.ReadButton(code);
    if (read != ButtonRead::Unknown)
        machine.sticksRebound &= static_cast<uint8_t>(~StickBit(code));
    return read;
}

// Whether a failed read of a held button comes within the time after the module bound the
// joysticks to another window (a stick's first reads fail then, until it is acquired again), so
// that the hold or the switch goes on.
bool ReboundCoversFailedRead(TrimMachine& machine, TrimHost& host, ButtonCode code)
{
    if (!(machine.sticksRebound & StickBit(code)))
        return false;
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(host.ClockMs()) -
                                           static_cast<uint32_t>(machine.sticksReboundMs));
    if (elapsed >= 0 && elapsed <= kReboundGraceMs)
        return true;
    machine.sticksRebound = 0;
    return false;
}

// Whether a role's button acts at this reading: a button that holds acts while it is down (once it
// was seen up after its capture); a button that acts on each press, when it is down after it was
// seen up. A read that failed tells nothing: it neither acts nor arms.
bool ButtonActs(TrimMachine& machine, int role, ButtonRead read)
{
    if (read == ButtonRead::Unknown)
        return false;
    bool down = read == ButtonRead::Down;
    bool& armed = machine.armed[role];
    if (RoleAt(role).action == ButtonAction::Hold) {
        if (!down)
            armed = true;
        return down && armed;
    }
    bool pressed = down && armed;
    armed = !down;
    return pressed;
}

// The first role whose button acts at this tick, reading each button in use in the order of the
// roles, up to that one; -1 for none.
int RoleThatActs(TrimMachine& machine, TrimHost& host)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        ButtonCode code = machine.buttons[role];
        if (code == kNoButton)
            continue;
        if (ButtonActs(machine, role, ReadButtonOf(machine, host, code)))
            return role;
    }
    return -1;
}

// The role of another of these buttons (one per role) that is this one, or -1: one button is never
// two. The rule of the start (the buttons in use) and of every capture (the buttons it must not
// take).
int RoleHoldingButton(const ButtonCode (&buttons)[kButtonRoleCount], ButtonCode code, int except)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        if (role != except && code != kNoButton && buttons[role] == code)
            return role;
    }
    return -1;
}

// The trim the host has now, or the trim a command of this tick set (the host applies it only
// once the tick is over).
struct TrimThisTick {
    bool known;
    double radians;
};

double TrimNow(TrimHost& host, const TrimThisTick& trim)
{
    return trim.known ? trim.radians : host.TrimDeflection();
}

void BeginMode(TrimMachine& machine, TrimMode mode, int role)
{
    machine.mode = mode;
    machine.modeRole = RoleAt(role).role;
}

void BeginHold(TrimMachine& machine, TrimHost& host, int role, const TrimThisTick& trim)
{
    // The inhibit is not asked here: the next tick of the hold asks it.
    machine.hold.elevatorAtPress = host.ElevatorDeflection();
    machine.hold.trimAtPress = TrimNow(host, trim);
    machine.hold.sent = false;
    machine.hold.lastCommand = 0;
    BeginMode(machine, TrimMode::Holding, role);
}

// The loaded aircraft's take-off trim, radians: read from the settings file at its first run (a
// text that is no number of degrees is logged once, and neutral used), then kept until the next
// aircraft; a save makes it known at once.
double TakeoffTarget(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                     TrimOutputs& outputs)
{
    if (machine.takeoffTrimKnown)
        return machine.takeoffTrim;
    TakeoffTrimReading reading = host.TakeoffTrim();
    bool saved = reading.kind == TakeoffTrimReading::Degrees;
    machine.takeoffTrim = saved ? DegreesToRadians(reading.degrees) : 0.0;
    machine.takeoffTrimKnown = true;
    // Not found among the entries read of a section longer than varimond reads: it may be saved
    // past them.
    if (reading.kind == TakeoffTrimReading::Degrees)
        machine.takeoffTrimReason = RunTargetReason::Saved;
    else if (reading.kind == TakeoffTrimReading::NotANumber)
        machine.takeoffTrimReason = RunTargetReason::NotANumber;
    else
        machine.takeoffTrimReason = reading.sectionCut ? RunTargetReason::NotRead
                                                       : RunTargetReason::NoneSaved;
    if (reading.sectionCut)
        FormatSectionCutLog(LogLine(outputs), kTrimLogSize, SettingsPathOf(config),
                            reading.cutNumber);
    if (reading.kind == TakeoffTrimReading::NotANumber) {
        FormatTakeoffTrimNotANumberLog(LogLine(outputs), kTrimLogSize,
                                       machine.aircraftTitle ? machine.aircraftTitle : "",
                                       reading.text ? reading.text : "");
    }
    return machine.takeoffTrim;
}

// The motor starts from a trim toward a target, both within the limit, timed from now: its first
// move comes at the next tick.
void StartMotor(TrimMachine& machine, double from, double target, int32_t nowMs)
{
    double limit = machine.trimLimit;
    TrimMotor& motor = machine.motor;
    motor.position = ClampToLimit(from, limit);
    motor.target = ClampToLimit(target, limit);
    motor.targetCommand = TrimCommand(motor.target, limit);
    motor.lastTimeMs = nowMs;
    motor.paused = false;
    motor.sent = false;
    motor.lastCommand = 0;
}

// What a tick of the motor did.
struct MotorTick {
    bool pauseBegan;    // the host inhibits the trim now: the motor waits
    bool pauseEnded;    // it moves again
    bool reached;       // its target's own command went out
};

// A tick of the motor: while the host inhibits the trim it waits (the time of the pause does not
// count); else its position moves toward the target by the rate times the time since its last
// tick, never past it, and its command is sent, the target's own when it gets there.
MotorTick TickMotor(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int32_t timeMs,
                    TrimOutputs& outputs)
{
    TrimMotor& motor = machine.motor;
    MotorTick tick = {false, false, false};
    if (host.TrimInhibited()) {
        motor.lastTimeMs = timeMs;
        tick.pauseBegan = !motor.paused;
        motor.paused = true;
        return tick;
    }
    tick.pauseEnded = motor.paused;
    motor.paused = false;
    // Unsigned difference: the host's clock may wrap around.
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(timeMs) -
                                           static_cast<uint32_t>(motor.lastTimeMs));
    motor.lastTimeMs = timeMs;
    RunStep step = StepRun(motor.position, motor.target, config.runRadiansPerSecond, elapsed);
    motor.position = step.position;
    int32_t value =
        step.reached ? motor.targetCommand : TrimCommand(motor.position, machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    motor.sent = true;
    motor.lastCommand = value;
    tick.reached = step.reached;
    return tick;
}

// A press of the take-off trim button (or its menu entry): the trim runs from where it is to the
// aircraft's take-off trim (neutral when none is saved), both within the limit.
void BeginRun(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int role,
              const TrimThisTick& trim, TrimOutputs& outputs)
{
    double from = TrimNow(host, trim);
    double target = TakeoffTarget(machine, config, host, outputs);
    StartMotor(machine, from, target, host.ClockMs());
    BeginMode(machine, TrimMode::Running, role);
    FormatRunFromLog(LogLine(outputs), kTrimLogSize, LoggedDegrees(machine.motor.position),
                     LoggedDegrees(machine.motor.target));
    ShowRunTarget(machine, false, outputs);
}

// The other trim switch's role, or -1.
int OtherSwitch(int role)
{
    for (int other = 0; other < kButtonRoleCount; ++other) {
        if (other != role && RoleAt(other).action == ButtonAction::Switch)
            return other;
    }
    return -1;
}

// A press of a trim switch: one step its way at once, from the trim now (or the one a key of this
// tick set: the step's command carries it), within the limit; held, the motor runs later. While
// the host inhibits the trim a press steps nothing. Both switch buttons down together move
// nothing, until both were seen up.
void BeginSwitch(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int role,
                 const TrimThisTick& trim, TrimOutputs& outputs)
{
    int other = OtherSwitch(role);
    if (other >= 0 && machine.buttons[other] != kNoButton &&
        ReadButtonOf(machine, host, machine.buttons[other]) == ButtonRead::Down) {
        machine.armed[role] = false;
        machine.armed[other] = false;
        return;
    }
    BeginMode(machine, TrimMode::Switching, role);
    machine.trimSwitch.pressMs = host.ClockMs();
    machine.trimSwitch.running = false;
    machine.motor.sent = false;
    if (host.TrimInhibited())
        return;
    double step = RoleAt(role).direction * config.stepRadians;
    int32_t value = TrimCommand(ClampToLimit(TrimNow(host, trim) + step, machine.trimLimit),
                                machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
}

// A role's button acted in an idle tick: its mode begins. A run and a switch need a usable limit;
// without one the button does nothing, and says so at each press (the aircraft's load logged why).
void BeginRoleMode(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int role,
                   const TrimThisTick& trim, TrimOutputs& outputs)
{
    ButtonAction action = RoleAt(role).action;
    if (action == ButtonAction::Hold) {
        BeginHold(machine, host, role, trim);
        return;
    }
    if (machine.trimLimit <= 0.0) {
        char text[kTrimTextSize];
        if (action == ButtonAction::Switch)
            FormatNoLimitToSwitch(text, sizeof text);
        else
            FormatNoLimitToRun(text, sizeof text);
        Show(outputs, kResultTextMode, text);
        return;
    }
    if (action == ButtonAction::Switch)
        BeginSwitch(machine, config, host, role, trim, outputs);
    else
        BeginRun(machine, config, host, role, trim, outputs);
}

void TickOfARun(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                TrimOutputs& outputs)
{
    int role = RoleThatActs(machine, host);
    if (role >= 0) {
        switch (RoleAt(role).action) {
        case ButtonAction::Hold:
            EndMode(machine, config, ModeExit::HoldBegins, outputs);
            BeginHold(machine, host, role, TrimThisTick{false, 0.0});
            return;
        case ButtonAction::Switch:
            // Stopped where it is; the switch steps from there.
            EndMode(machine, config, ModeExit::SwitchPressed, outputs);
            BeginSwitch(machine, config, host, role, TrimThisTick{false, 0.0}, outputs);
            return;
        case ButtonAction::Press:
            // Its button again: stopped where it is, the trim at the run's last command.
            EndMode(machine, config, ModeExit::ItsButton, outputs);
            return;
        }
    }
    MotorTick tick = TickMotor(machine, config, host, host.ClockMs(), outputs);
    // Paused: said once, as it begins; going on, the run says where it goes again.
    if (tick.pauseBegan) {
        char text[kTrimTextSize];
        FormatTakeoffRunPaused(text, sizeof text);
        Show(outputs, kResultTextMode, text, RankRun);
    }
    if (tick.pauseEnded)
        ShowRunTarget(machine, false, outputs);
    if (tick.reached)
        EndMode(machine, config, ModeExit::Reached, outputs);
}

// A tick of a trim switch: it goes on while its button is down (or unread just after the module's
// own binding of the sticks, as a hold); the other buttons in use meet it: a hold begins, the
// take-off trim button ends it and starts nothing, the other switch down ends it. Held for
// kSwitchRunDelayMs from the press, the motor runs toward the limit it points to, from where the
// trim is then, timed from that tick.
void TickOfASwitch(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                   TrimOutputs& outputs)
{
    int own = RoleIndex(machine.modeRole);
    ButtonRead read = ReadButtonOf(machine, host, machine.buttons[own]);
    if (read == ButtonRead::Up) {
        EndMode(machine, config, ModeExit::Released, outputs);
        machine.armed[own] = true;    // seen up: the next press is a press
        return;
    }
    if (read == ButtonRead::Unknown &&
        !ReboundCoversFailedRead(machine, host, machine.buttons[own])) {
        EndMode(machine, config, ModeExit::Unreadable, outputs);
        return;
    }
    for (int role = 0; role < kButtonRoleCount; ++role) {
        ButtonCode code = machine.buttons[role];
        if (role == own || code == kNoButton)
            continue;
        ButtonRead other = ReadButtonOf(machine, host, code);
        ButtonAction action = RoleAt(role).action;
        if (action == ButtonAction::Switch && other == ButtonRead::Down) {
            EndMode(machine, config, ModeExit::SwitchesMet, outputs);
            return;
        }
        if (!ButtonActs(machine, role, other) || action == ButtonAction::Switch)
            continue;
        if (action == ButtonAction::Hold) {
            EndMode(machine, config, ModeExit::HoldBegins, outputs);
            BeginHold(machine, host, role, TrimThisTick{false, 0.0});
        } else {
            EndMode(machine, config, ModeExit::TakeoffPressed, outputs);
        }
        return;
    }
    int32_t nowMs = host.ClockMs();
    TrimSwitch& held = machine.trimSwitch;
    if (!held.running) {
        int32_t heldMs = static_cast<int32_t>(static_cast<uint32_t>(nowMs) -
                                              static_cast<uint32_t>(held.pressMs));
        if (heldMs < kSwitchRunDelayMs)
            return;
        held.running = true;
        StartMotor(machine, host.TrimDeflection(),
                   RoleAt(own).direction > 0 ? machine.trimLimit : -machine.trimLimit, nowMs);
        return;
    }
    if (TickMotor(machine, config, host, nowMs, outputs).reached)
        EndMode(machine, config, ModeExit::Reached, outputs);
}

void TickOfAHold(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                 TrimOutputs& outputs)
{
    // The inhibit is read first; the button only while the trim is not inhibited.
    if (host.TrimInhibited()) {
        EndMode(machine, config, ModeExit::Inhibited, outputs);
        return;
    }
    ButtonCode button = machine.buttons[RoleIndex(machine.modeRole)];
    ButtonRead read = ReadButtonOf(machine, host, button);
    if (read == ButtonRead::Up) {
        EndMode(machine, config, ModeExit::Released, outputs);
        return;
    }
    // A stick that cannot be read ends the hold, but for the reads the module's own binding of
    // the joysticks fails: the button is taken as still down then.
    if (read == ButtonRead::Unknown && !ReboundCoversFailedRead(machine, host, button)) {
        EndMode(machine, config, ModeExit::Unreadable, outputs);
        return;
    }
    double d = HoldDeflection(host.ElevatorDeflection(), machine.hold.elevatorAtPress,
                              machine.hold.trimAtPress, machine.trimLimit);
    if (machine.trimLimit <= 0.0)
        return;    // no usable limit: a hold sends nothing
    machine.hold.lastCommand = TrimCommand(d, machine.trimLimit);
    machine.hold.sent = true;
    Send(outputs, EventTrimHoldSet, machine.hold.lastCommand);
}

// The one end of a capture that found its button (kNoButton: the dialog's Delete chose none): the
// menu's button is the role's from now on, saved or not, and the press that chose it holds
// nothing until the button is seen up; the dialog's goes to the dialog, which uses and saves it
// only at its OK.
void FinishCapture(TrimMachine& machine, const TrimConfig& config, TrimHost& host, ButtonCode code,
                   TrimOutputs& outputs)
{
    TrimButtonRole chosenFor = machine.modeRole;
    CaptureFor choiceFor = machine.capture.choiceFor;
    if (!EndMode(machine, config, ModeExit::Captured, outputs))
        return;
    const char* stick = StickOf(host, code);
    if (choiceFor == CaptureFor::Dialog) {
        Answer(outputs, TrimDialogAnswer::Chosen, chosenFor);
        outputs.dialog.code = code;
        outputs.dialog.stick = stick;
        return;
    }
    int role = RoleIndex(chosenFor);
    const ButtonRoleRecord& record = RoleAt(role);
    machine.buttons[role] = code;
    machine.armed[role] = false;
    SaveResult saved = host.SaveButton(record.role, code, stick);
    FormatButtonInUseLog(LogLine(outputs), kTrimLogSize, record.logTitle, code, stick);
    if (saved != SaveResult::Written)
        FormatNotSavedLog(LogLine(outputs), kTrimLogSize, SettingsPathOf(config),
                          record.lowerTitle);
    char text[kTrimTextSize];
    FormatCaptureResult(text, sizeof text, record.title, code, stick, saved == SaveResult::Written);
    Show(outputs, kResultTextMode, text);
}

void TickOfACapture(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                    TrimOutputs& outputs)
{
    ButtonCode code = host.NewPress();
    if (code != kNoButton) {
        int other = RoleHoldingButton(machine.capture.taken, code, RoleIndex(machine.modeRole));
        if (other < 0) {
            FinishCapture(machine, config, host, code, outputs);
        } else if (machine.capture.choiceFor == CaptureFor::Dialog) {
            // One button cannot be both: the capture goes on.
            char* line = Answer(outputs, TrimDialogAnswer::Refused, machine.modeRole);
            outputs.dialog.code = code;
            FormatButtonTaken(line, kTrimTextSize, TextForm::Dialog, RoleAt(other).title);
        } else {
            char text[kTrimTextSize];
            FormatButtonTaken(text, sizeof text, TextForm::Screen, RoleAt(other).title);
            Show(outputs, kPromptTextMode, text);
        }
    }
    // Trim keys work during a capture as at any other time; the capture's own text (its prompt,
    // or the button it found) is what the screen shows meanwhile.
    if (machine.pendingKeyEvent != 0) {
        double trimSet = 0.0;
        ApplyPendingKey(machine, config, host, outputs, false, &trimSet);
    }
}

void TickWhenIdle(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                  TrimOutputs& outputs)
{
    // A key taken over before this tick goes first: a mode that begins now begins from the trim
    // it set.
    TrimThisTick trim = {false, 0.0};
    if (machine.pendingKeyEvent != 0)
        trim.known = ApplyPendingKey(machine, config, host, outputs, true, &trim.radians);
    int role = RoleThatActs(machine, host);
    if (role >= 0)
        BeginRoleMode(machine, config, host, role, trim, outputs);
}

void Tick(TrimMachine& machine, const TrimConfig& config, TrimHost& host, TrimOutputs& outputs)
{
    switch (machine.mode) {
    case TrimMode::Capturing:
        TickOfACapture(machine, config, host, outputs);
        break;
    case TrimMode::Holding:
        TickOfAHold(machine, config, host, outputs);
        break;
    case TrimMode::Running:
        TickOfARun(machine, config, host, outputs);
        break;
    case TrimMode::Switching:
        TickOfASwitch(machine, config, host, outputs);
        break;
    case TrimMode::Idle:
        TickWhenIdle(machine, config, host, outputs);
        break;
    }
    // What the pilot must know of the buttons since start, over the tick's own text.
    if (machine.startNotice[0] != '\0') {
        Show(outputs, kResultTextMode, machine.startNotice);
        machine.startNotice[0] = '\0';
    }
}

bool IsTrimKey(int32_t event)
{
    return event == EventTrimDown || event == EventTrimUp;
}

void HostEvent(TrimMachine& machine, const TrimConfig& config, int32_t event, TrimHost& host,
               TrimOutputs& outputs)
{
    if (!IsTrimKey(event))
        return;
    // A trim key ends a run, taken over or not: both move the trim.
    EndMode(machine, config, ModeExit::TrimKey, outputs);
    if (config.adjustTrimIncrements && !host.TrimInhibited() && HaveUsableLimit(machine, outputs)) {
        machine.pendingKeyEvent = event;
        outputs.passOn = false;
    }
}

void Wheel(TrimMachine& machine, const TrimConfig& config, const TrimInput& input, TrimHost& host,
           TrimOutputs& outputs)
{
    if (input.wheel.time == machine.lastWheelTime)
        return;    // this wheel message was seen already
    machine.lastWheelTime = input.wheel.time;
    if (!config.trimWithMouseWheel || host.TrimInhibited() || input.wheel.modifiers ||
        !HaveUsableLimit(machine, outputs))
        return;
    // A hold sets the trim at every tick: a wheel command would last until the next one.
    if (machine.mode == TrimMode::Holding) {
        outputs.passOn = false;
        return;
    }
    EndMode(machine, config, ModeExit::Wheel, outputs);
    WheelStep step = WheelCommand(host.TrimDeflection(), machine.trimLimit, input.wheel.delta,
                                  config.wheelRadiansPerUnit, machine.wheelCarry);
    machine.wheelCarry = step.carry;
    Send(outputs, EventTrimSet, step.command);
    ShowTrimPosition(machine, config, EventTrimSet, step.command, outputs);
    outputs.passOn = false;
}

// A capture of a role's button begins: from the menu, whose choice is used and saved at once, or
// from the settings dialog, which holds its choice until its OK.
void ChooseButton(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                  TrimOutputs& outputs)
{
    const ButtonRoleRecord& record = RoleRecord(input.role);
    bool forDialog = input.answerTo == CaptureFor::Dialog;
    // Without a joystick no button can be pressed: a capture would never end.
    if (!input.joystickAttached) {
        if (forDialog) {
            FormatNoJoystick(Answer(outputs, TrimDialogAnswer::NoJoystick, input.role),
                             kTrimTextSize, TextForm::Dialog);
            return;
        }
        char text[kTrimTextSize];
        FormatNoJoystick(text, sizeof text, TextForm::Screen);
        Show(outputs, kResultTextMode, text);
        FormatNoJoystickLog(LogLine(outputs), kTrimLogSize, record.title);
        return;
    }
    // A hold ends (a trim key it held back waits for the next tick), a run ends, a capture starts
    // over from the joysticks' states now.
    EndMode(machine, config, ModeExit::CaptureBegins, outputs);
    BeginMode(machine, TrimMode::Capturing, RoleIndex(input.role));
    machine.capture.choiceFor = input.answerTo;
    memcpy(machine.capture.taken, forDialog ? input.buttons : machine.buttons,
           sizeof machine.capture.taken);
    outputs.captureBegins = true;
    if (forDialog) {
        FormatCapturePrompt(Answer(outputs, TrimDialogAnswer::CaptureBegins, input.role),
                            kTrimTextSize, TextForm::Dialog, record.title);
        return;
    }
    char text[kTrimTextSize];
    FormatCapturePrompt(text, sizeof text, TextForm::Screen, record.title);
    Show(outputs, kPromptTextMode, text);
}

// Save Current Trim: the trim the host has now becomes this aircraft's take-off trim. Its answer
// on the screen, or on the settings dialog's line.
void SaveTakeoffCommand(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                        CaptureFor answerTo, TrimOutputs& outputs)
{
    TextForm form = answerTo == CaptureFor::Dialog ? TextForm::Dialog : TextForm::Screen;
    char text[kTrimTextSize];
    const char* title = machine.aircraftTitle;
    if (!title || title[0] == '\0') {
        FormatNoAircraftToSave(text, sizeof text, form);
    } else if (machine.trimLimit <= 0.0) {
        FormatNoLimitToSave(text, sizeof text, form);
    } else {
        double radians = host.TrimDeflection();
        double degrees = RadiansToDegrees(radians);
        SaveResult saved = host.SaveTakeoffTrim(degrees);
        // The next run of this aircraft goes there, written or not.
        machine.takeoffTrim = radians;
        machine.takeoffTrimKnown = true;
        machine.takeoffTrimReason = RunTargetReason::Saved;
        char* line = LogLine(outputs);
        switch (saved) {
        case SaveResult::Written:
            FormatTakeoffTrimSavedLog(line, kTrimLogSize, title, degrees);
            break;
        case SaveResult::CannotWrite:
            FormatNotSavedLog(line, kTrimLogSize, SettingsPathOf(config), "take-off trim");
            break;
        case SaveResult::NoRoom:
            FormatNoRoomLog(line, kTrimLogSize, kMostTakeoffTrimAircraft, title);
            break;
        case SaveResult::SectionCut:
            FormatSectionCutNotSavedLog(line, kTrimLogSize, SettingsPathOf(config), title);
            break;
        }
        FormatTakeoffTrimSaved(text, sizeof text, form, title, degrees,
                               saved == SaveResult::Written);
    }
    if (answerTo == CaptureFor::Dialog)
        CopyText(Answer(outputs, TrimDialogAnswer::Said, machine.modeRole), kTrimTextSize, text);
    else
        Show(outputs, kResultTextMode, text);
}

// Run to Take-off Trim: as a press of the take-off trim button, whether one is chosen or not (the
// run is the take-off role's: its button ends it too); a run ends, a switch ends and nothing
// begins; during a hold or a capture it does nothing, as the button's press then.
void RunTakeoffCommand(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                       TrimOutputs& outputs)
{
    if (EndMode(machine, config, ModeExit::ItsCommand, outputs) ||
        EndMode(machine, config, ModeExit::TakeoffPressed, outputs) ||
        machine.mode != TrimMode::Idle)
        return;
    // A key taken over before it goes first, as in a tick: the run begins from the trim it set.
    TrimThisTick trim = {false, 0.0};
    if (machine.pendingKeyEvent != 0)
        trim.known = ApplyPendingKey(machine, config, host, outputs, true, &trim.radians);
    BeginRoleMode(machine, config, host, RoleIndex(TrimButtonRole::Takeoff), trim, outputs);
}

void KnowAircraft(TrimMachine& machine, const AircraftInUse& aircraft)
{
    machine.trimLimit = aircraft.usableTrimLimit > 0.0 ? aircraft.usableTrimLimit : 0.0;
    machine.aircraftTitle = aircraft.title;
    machine.aircraftFlightModel = aircraft.flightModel;
    machine.noLimitLogged = false;
    machine.takeoffTrimKnown = false;
    machine.takeoffTrim = 0.0;
}

// The saved button of a role on its stick as attached now: a saved stick name finds its stick
// wherever DirectInput put it; without a name the saved device index counts as it is. A stick of
// that name that is not attached (or not among those read) means no button: never another stick's.
ButtonCode ButtonInUse(TrimHost& host, int role, const SavedButton& saved, StickPlace* place,
                       TrimOutputs& outputs)
{
    const ButtonRoleRecord& record = RoleAt(role);
    *place = StickPlace::Found;
    if (saved.code == kNoButton || !saved.stickName || saved.stickName[0] == '\0')
        return saved.code;
    StickMatch match = MatchStick(host.Sticks(), saved.stickName, ButtonDevice(saved.code));
    if (match.place == StickPlace::Found)
        return MakeButtonCode(match.slot, ButtonIndex(saved.code));
    *place = match.place;
    FormatMissingStickLog(LogLine(outputs), kTrimLogSize, record.logTitle, saved.stickName,
                          match.place == StickPlace::BeyondTable, record.lowerTitle);
    return kNoButton;
}

// Every missing stick in one notice, the roles saved on one stick in one clause.
void NoteMissingSticks(TrimMachine& machine, const SavedButton* saved, const StickPlace* places)
{
    static_assert(kButtonRoleCount <= kMostMissingSticks, "a notice names every role");
    MissingStick sticks[kMostMissingSticks];
    int count = 0;
    for (int role = 0; role < kButtonRoleCount; ++role) {
        if (places[role] == StickPlace::Found)
            continue;
        bool beyond = places[role] == StickPlace::BeyondTable;
        MissingStick* stick = nullptr;
        for (int i = 0; i < count && !stick; ++i) {
            if (sticks[i].beyondTable == beyond &&
                strcmp(sticks[i].name, saved[role].stickName) == 0)
                stick = &sticks[i];
        }
        if (!stick) {
            stick = &sticks[count++];
            *stick = MissingStick{saved[role].stickName, beyond, {}, 0};
        }
        stick->titles[stick->titleCount++] = RoleAt(role).title;
    }
    if (count > 0)
        FormatMissingSticks(machine.startNotice, sizeof machine.startNotice, sticks, count);
}

// A button saved without its stick's name and at a stick's first button (the built-in trim
// button, or 1.2.0's sample file): most likely the trigger, chosen by nobody. The pilot is told
// unless another notice is due (the log has it either way).
void NoteTriggerByDefault(TrimMachine& machine, TrimHost& host, const SavedButton* saved,
                          TrimOutputs& outputs)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        ButtonCode code = machine.buttons[role];
        bool nameSaved = saved[role].stickName && saved[role].stickName[0] != '\0';
        const char* stick = StickOf(host, code);
        if (code == kNoButton || nameSaved || ButtonIndex(code) != 0 || stick[0] == '\0')
            continue;
        FormatTriggerByDefaultLog(LogLine(outputs), kTrimLogSize, RoleAt(role).title, code, stick);
        if (machine.startNotice[0] == '\0')
            FormatTriggerByDefault(machine.startNotice, sizeof machine.startNotice,
                                   RoleAt(role).title, code, stick);
    }
}

void Start(TrimMachine& machine, TrimHost& host, const TrimInput& input, TrimOutputs& outputs)
{
    ResetTrimMachine(machine);
    KnowAircraft(machine, input.aircraft);
    SavedButton saved[kButtonRoleCount];
    StickPlace places[kButtonRoleCount];
    for (int role = 0; role < kButtonRoleCount; ++role) {
        saved[role] = input.savedButtons ? input.savedButtons[role] : SavedButton{kNoButton, ""};
        machine.buttons[role] = ButtonInUse(host, role, saved[role], &places[role], outputs);
        // A button that holds does so at once; one that acts on each press is seen up first.
        machine.armed[role] = RoleAt(role).action == ButtonAction::Hold;
    }
    NoteMissingSticks(machine, saved, places);
    // One button in two roles (typed so, or two saved sticks that Windows numbered anew onto one):
    // the earlier role keeps it, the later has none. The settings file keeps both as they are.
    for (int role = 1; role < kButtonRoleCount; ++role) {
        ButtonCode code = machine.buttons[role];
        int earlier = RoleHoldingButton(machine.buttons, code, role);
        if (earlier < 0 || earlier > role)
            continue;
        const ButtonRoleRecord& record = RoleAt(role);
        const ButtonRoleRecord& keeper = RoleAt(earlier);
        FormatButtonsMetLog(LogLine(outputs), kTrimLogSize, record.logTitle, keeper.title, code,
                            StickOf(host, code), record.lowerTitle);
        if (machine.startNotice[0] == '\0')
            FormatButtonsMet(machine.startNotice, sizeof machine.startNotice, record.title,
                             keeper.title);
        machine.buttons[role] = kNoButton;
    }
    NoteTriggerByDefault(machine, host, saved, outputs);
}

// The dialog ends its capture: Delete chooses none (the end of a capture that found its button),
// anything else ends it with nothing chosen. A capture of the menu's is no business of its.
void DialogCaptureEnd(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                      bool chooseNone, TrimOutputs& outputs)
{
    if (machine.mode != TrimMode::Capturing || machine.capture.choiceFor != CaptureFor::Dialog)
        return;
    if (chooseNone)
        FinishCapture(machine, config, host, kNoButton, outputs);
    else
        EndMode(machine, config, ModeExit::DialogCaptureEnds, outputs);
}

// The dialog's OK: its buttons are the roles' from now on (the dialog has written them). A mode
// whose role's button changed ends; a chosen button acts only once it is seen up.
void UseButtons(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                const TrimInput& input, TrimOutputs& outputs)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        ButtonCode code = input.buttons[role];
        if (machine.buttons[role] == code)
            continue;
        if (RoleIndex(machine.modeRole) == role)
            EndMode(machine, config, ModeExit::ButtonChanged, outputs);
        machine.buttons[role] = code;
        machine.armed[role] = false;
        const ButtonRoleRecord& record = RoleAt(role);
        FormatButtonInUseLog(LogLine(outputs), kTrimLogSize, record.logTitle, code,
                             StickOf(host, code));
    }
}

// The wheel's carry belongs to a run of wheel messages with nothing else of the trim between them:
// any other input drops it, but a host event that is no trim key and a tick that moved nothing (it
// sent no command, and no hold, run or switch goes on).
bool KeepsWheelCarry(const TrimMachine& machine, const TrimInput& input, const TrimOutputs& outputs)
{
    switch (input.kind) {
    case TrimInputKind::Wheel:
        return true;
    case TrimInputKind::HostEvent:
        return !IsTrimKey(input.hostEvent);
    case TrimInputKind::Tick:
        return !outputs.sendEvent && (machine.mode == TrimMode::Idle ||
                                      machine.mode == TrimMode::Capturing);
    default:
        return false;
    }
}

}  // namespace

void ResetTrimMachine(TrimMachine& machine)
{
    memset(&machine, 0, sizeof machine);    // padding too: two fresh machines compare equal
    machine.mode = TrimMode::Idle;
    machine.modeRole = TrimButtonRole::Trim;
    machine.aircraftTitle = nullptr;
    machine.aircraftFlightModel = nullptr;
    for (int role = 0; role < kButtonRoleCount; ++role)
        machine.buttons[role] = kNoButton;
}

void StepTrimMachine(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                     TrimHost& host, TrimOutputs& outputs)
{
    ClearOutputs(outputs);
    switch (input.kind) {
    case TrimInputKind::Start:
        Start(machine, host, input, outputs);
        break;
    case TrimInputKind::Tick:
        Tick(machine, config, host, outputs);
        break;
    case TrimInputKind::HostEvent:
        HostEvent(machine, config, input.hostEvent, host, outputs);
        break;
    case TrimInputKind::Wheel:
        Wheel(machine, config, input, host, outputs);
        break;
    case TrimInputKind::ChooseButton:
        ChooseButton(machine, config, input, outputs);
        break;
    case TrimInputKind::SaveTakeoffCommand:
        SaveTakeoffCommand(machine, config, host, input.answerTo, outputs);
        break;
    case TrimInputKind::RunTakeoffCommand:
        RunTakeoffCommand(machine, config, host, outputs);
        break;
    case TrimInputKind::Escape:
        if (EndMode(machine, config, ModeExit::Escape, outputs))
            outputs.passOn = false;
        break;
    case TrimInputKind::AircraftLoaded:
        // A running hold ends without a command: the deflections it began with are the old
        // aircraft's; a run ends where it is, its target the old aircraft's. A capture goes on.
        EndMode(machine, config, ModeExit::AircraftLoad, outputs);
        KnowAircraft(machine, input.aircraft);
        break;
    case TrimInputKind::Stop:
        // Stop ends whatever the machine was doing; the next start begins from a fresh one.
        EndMode(machine, config, ModeExit::Stop, outputs);
        ResetTrimMachine(machine);
        break;
    case TrimInputKind::SticksRebound:
        machine.sticksRebound = 0xFF;    // every stick
        machine.sticksReboundMs = host.ClockMs();
        break;
    case TrimInputKind::DialogOpens:
        EndMode(machine, config, ModeExit::DialogOpens, outputs);
        break;
    case TrimInputKind::DialogCaptureEnd:
        DialogCaptureEnd(machine, config, host, input.chooseNone, outputs);
        break;
    case TrimInputKind::UseButtons:
        UseButtons(machine, config, host, input, outputs);
        break;
    }
    if (!KeepsWheelCarry(machine, input, outputs))
        machine.wheelCarry.kept = false;
}
