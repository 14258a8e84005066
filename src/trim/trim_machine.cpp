#include "trim_machine.h"

#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "../base/angles.h"
#include "../base/host_protocol.h"
#include "../base/text.h"
#include "trim_math.h"
#include "trim_texts.h"

namespace {

// The display mode of the texts that answer the pilot (a step's trim, a capture's result).
constexpr int32_t kResultTextMode = 4;
// The display mode of the capture's prompt, which stays on screen until the capture ends.
constexpr int32_t kPromptTextMode = 1;
// After the module bound the joysticks to another window, a hold outlasts the failed reads of at
// most this long: a stick is acquired again at its next read.
constexpr int32_t kReboundGraceMs = 500;

// How much a text counts against another of the same input: the higher stays.
enum TrimTextRank : uint8_t {
    RankTrimPosition = 1,
    RankRun = 2,
    RankAnswer = 3,    // a capture's prompt or result, a command's answer, the start's notices
};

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
    outputs.textRank = 0;
    outputs.textForDialog = false;
    outputs.dialog.kind = TrimDialogAnswer::None;
    outputs.dialog.role = TrimButtonRole::Trim;
    outputs.dialog.code = kNoButton;
    outputs.dialog.stick = "";
    outputs.dialog.holder = TrimButtonRole::Trim;
    outputs.captureBegins = false;
    outputs.logLineCount = 0;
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

// One more line for the log. No input gives more lines than the outputs hold.
void Log(TrimOutputs& outputs, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(TrimOutputs& outputs, const char* format, ...)
{
    if (outputs.logLineCount >= kTrimLogLines)
        return;
    char* line = outputs.logLines[outputs.logLineCount++];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(line, kTrimLogSize, format, arguments);
    va_end(arguments);
    line[kTrimLogSize - 1] = '\0';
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

// The name of the stick of a button, "" when its device is not among those read.
const char* StickOf(TrimHost& host, ButtonCode code)
{
    const StickNames& sticks = host.Sticks();
    int device = ButtonDevice(code);
    if (code == kNoButton || device >= sticks.count || !sticks.names[device])
        return "";
    return sticks.names[device];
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

// What each cause of a mode's end brings with it. The mode decides which of these apply to it: a
// hold keeps or drops a waiting key, shows its last command and may leave its button disarmed; a
// run logs where it ended and why, and says so on screen; a capture clears its prompt on Esc.

struct ModeExitRecord {
    ModeExit cause;
    const char* runEndWords;    // a run's end in the log: "... ended at 0.50 deg: <words>"
    bool dropsWaitingKey;       // a trim key taken over during a hold goes with it
    bool showsTrim;             // the trim the mode's last command set, with ShowTrimPosition
    RunEndText runText;         // a run's end on screen
    bool disarmsItsButton;      // the mode's button acts again only once it is seen up
};

const ModeExitRecord kModeExits[] = {
    {ModeExit::Released, "its button released", true, true, RunEndText::Stopped, false},
    // As a release; the button, whose state nobody knows, must be seen up before it holds again.
    {ModeExit::Unreadable, "its stick not read", true, true, RunEndText::Stopped, true},
    {ModeExit::Inhibited, "the trim inhibited", true, true, RunEndText::Stopped, false},
    {ModeExit::Reached, "reached", false, true, RunEndText::Landed, false},
    {ModeExit::ItsButton, "its button", false, true, RunEndText::Stopped, false},
    {ModeExit::TrimKey, "a trim key", false, false, RunEndText::Stopped, false},
    {ModeExit::Wheel, "the wheel", false, false, RunEndText::Stopped, false},
    {ModeExit::HoldBegins, "the trim button", false, false, RunEndText::Stopped, false},
    // Trim Button... during a hold: a key it held back is applied at the next tick.
    {ModeExit::CaptureBegins, "a capture", false, false, RunEndText::Stopped, false},
    {ModeExit::AircraftLoad, "an aircraft load", true, false, RunEndText::Stopped, false},
    {ModeExit::Escape, "Esc", false, false, RunEndText::Stopped, false},
    {ModeExit::Captured, "a button chosen", false, false, RunEndText::Stopped, false},
    {ModeExit::Stop, "the module stops", true, false, RunEndText::None, false},
    {ModeExit::ButtonChanged, "its button changed", true, false, RunEndText::Stopped, false},
};

const ModeExitRecord& ExitRecordOf(ModeExit cause)
{
    for (const ModeExitRecord& record : kModeExits) {
        if (record.cause == cause)
            return record;
    }
    return kModeExits[0];
}

// A button that acts on each press must be seen up after any mode's end: held through a hold or a
// capture, it is no press.
void DisarmPressButtons(TrimMachine& machine)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        if (RoleAt(role).action == ButtonAction::Press)
            machine.armed[role] = false;
    }
}

// Where a run is: the trim its last command set, or where it began before it sent one.
double RunTrim(const TrimMachine& machine)
{
    const TrimRun& run = machine.run;
    return run.sent ? CommandTrim(machine, EventTrimSet, run.lastCommand) : run.position;
}

// A run's text: where it goes (landed false) or where it went (true), and why there.
void ShowRunTarget(const TrimMachine& machine, bool landed, TrimOutputs& outputs)
{
    char text[kTrimTextSize];
    double target = CommandTrim(machine, EventTrimSet, machine.run.targetCommand);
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
        FormatTakeoffRunStopped(text, sizeof text, RadiansToDegrees(RunTrim(machine)));
        Show(outputs, kResultTextMode, text, RankRun);
    }
}

// Leaves the running mode for idle, with every effect of that end.
void LeaveMode(TrimMachine& machine, const TrimConfig& config, ModeExit cause, TrimOutputs& outputs)
{
    const ModeExitRecord& exit = ExitRecordOf(cause);
    switch (machine.mode) {
    case TrimMode::Idle:
        return;
    case TrimMode::Holding:
        if (exit.dropsWaitingKey)
            machine.pendingKeyEvent = 0;
        // Nothing is sent: the trim stays where the last command put it.
        if (exit.showsTrim && machine.hold.sent)
            ShowTrimPosition(machine, config, EventTrimHoldSet, machine.hold.lastCommand, outputs);
        break;
    case TrimMode::Running:
        Log(outputs, "Take-off trim run ended at %.2f deg: %s", LoggedDegrees(machine.run.position),
            exit.runEndWords);
        if (exit.showsTrim && machine.run.sent)
            ShowTrimPosition(machine, config, EventTrimSet, machine.run.lastCommand, outputs);
        ShowRunEnd(machine, exit.runText, outputs);
        break;
    case TrimMode::Capturing:
        if (machine.capture.forDialog) {
            // The dialog's capture shows no prompt on the host's screen; the dialog learns of its
            // end, whatever ended it, unless it chose a button.
            if (cause != ModeExit::Captured) {
                outputs.dialog.kind = TrimDialogAnswer::CaptureEnded;
                outputs.dialog.role = machine.capture.role;
            }
        } else if (cause == ModeExit::Escape) {
            outputs.textAction = TrimTextAction::Clear;
            outputs.textMode = kPromptTextMode;
            outputs.textRank = RankAnswer;
        }
        break;
    }
    if (exit.disarmsItsButton && machine.mode == TrimMode::Holding)
        machine.armed[RoleIndex(machine.hold.role)] = false;
    machine.mode = TrimMode::Idle;
    DisarmPressButtons(machine);
}

// A trim key taken over: one step from the trim the host has now, kept within the limit. True when
// a command went out, with the trim it sets in *trimSet.
bool ApplyPendingKey(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                     TrimOutputs& outputs, bool showPosition, double* trimSet)
{
    int32_t key = machine.pendingKeyEvent;
    machine.pendingKeyEvent = 0;
    machine.wheelCarry = false;
    double trim = host.TrimDeflection();
    double x = key == EventTrimDown ? trim - config.stepRadians : trim + config.stepRadians;
    // An aircraft without a usable limit may have been loaded since the key was taken over.
    if (machine.trimLimit <= 0.0)
        return false;
    int32_t value = TrimCommand(ClampToLimit(x, machine.trimLimit), machine.trimLimit);
    Send(outputs, EventTrimSet, value);
    if (showPosition)
        ShowTrimPosition(machine, config, EventTrimSet, value, outputs);
    *trimSet = value / TrimCommandScale * machine.trimLimit;
    return true;
}

// A button read: a read that succeeded ends the time in which failed reads after the module's own
// binding of the joysticks keep a hold going.
ButtonRead ReadButtonOf(TrimMachine& machine, TrimHost& host, ButtonCode code)
{
    ButtonRead read = host.ReadButton(code);
    if (read != ButtonRead::Unknown)
        machine.sticksRebound = false;
    return read;
}

// Whether a failed read of a holding button comes within the time after the module bound the
// joysticks to another window (their first reads fail then), so that the hold goes on.
bool ReboundCoversFailedRead(TrimMachine& machine, TrimHost& host)
{
    if (!machine.sticksRebound)
        return false;
    int32_t elapsed = static_cast<int32_t>(static_cast<uint32_t>(host.ClockMs()) -
                                           static_cast<uint32_t>(machine.sticksReboundMs));
    if (elapsed >= 0 && elapsed <= kReboundGraceMs)
        return true;
    machine.sticksRebound = false;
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

void BeginHold(TrimMachine& machine, TrimHost& host, int role, const TrimThisTick& trim)
{
    // The inhibit is not asked here: the next tick of the hold asks it.
    machine.hold.elevatorAtPress = host.ElevatorDeflection();
    machine.hold.trimAtPress = TrimNow(host, trim);
    machine.hold.sent = false;
    machine.hold.lastCommand = 0;
    machine.hold.role = static_cast<TrimButtonRole>(role);
    machine.mode = TrimMode::Holding;
    machine.wheelCarry = false;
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
    machine.takeoffTrim = reading.kind == TakeoffTrimReading::Degrees ? DegreesToRadians(reading.degrees)
                                                                       : 0.0;
    machine.takeoffTrimKnown = true;
    // Not found among the entries read of a section longer than varimond reads: it may be saved
    // past them.
    machine.takeoffTrimReason = reading.kind == TakeoffTrimReading::Degrees     ? RunTargetReason::Saved
                                : reading.kind == TakeoffTrimReading::NotANumber ? RunTargetReason::NotANumber
                                : reading.sectionCut                             ? RunTargetReason::NotRead
                                                                                 : RunTargetReason::NoneSaved;
    if (reading.sectionCut) {
        const char* path = config.settingsPath ? config.settingsPath : "";
        if (reading.cutNumber > 0)
            Log(outputs, "Take-off trims: %s holds more than varimond reads: nothing read from "
                         "number %d on", path, reading.cutNumber);
        else
            Log(outputs, "Take-off trims: %s holds more than varimond reads: nothing read after "
                         "the last whole entry", path);
    }
    if (reading.kind == TakeoffTrimReading::NotANumber) {
        Log(outputs, "Take-off trim of %s is not a number of degrees: \"%s\" not used",
            machine.aircraftTitle ? machine.aircraftTitle : "", reading.text ? reading.text : "");
    }
    return machine.takeoffTrim;
}

// A press of a button that runs the trim: from where it is to the aircraft's take-off trim
// (neutral when none is saved), both within the limit.
void BeginRun(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int role,
              const TrimThisTick& trim, TrimOutputs& outputs)
{
    double limit = machine.trimLimit;
    TrimRun& run = machine.run;
    run.position = ClampToLimit(TrimNow(host, trim), limit);
    run.target = ClampToLimit(TakeoffTarget(machine, config, host, outputs), limit);
    run.targetCommand = TrimCommand(run.target, limit);
    run.lastTimeMs = host.ClockMs();
    run.paused = false;
    run.sent = false;
    run.lastCommand = 0;
    run.role = static_cast<TrimButtonRole>(role);
    machine.mode = TrimMode::Running;
    machine.wheelCarry = false;
    Log(outputs, "Take-off trim run from %.2f deg to %.2f deg", LoggedDegrees(run.position),
        LoggedDegrees(run.target));
    ShowRunTarget(machine, false, outputs);
}

// A role's button acted in an idle tick: its mode begins. A run needs a usable limit; without one
// the button does nothing, and says so at each press (the aircraft's load logged why).
void BeginRoleMode(TrimMachine& machine, const TrimConfig& config, TrimHost& host, int role,
                   const TrimThisTick& trim, TrimOutputs& outputs)
{
    if (RoleAt(role).action == ButtonAction::Hold)
        BeginHold(machine, host, role, trim);
    else if (machine.trimLimit > 0.0)
        BeginRun(machine, config, host, role, trim, outputs);
    else
        Show(outputs, kResultTextMode,
             "Varimond: This aircraft has no elevator trim limit: no take-off trim run");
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
    if (reached)
        LeaveMode(machine, config, ModeExit::Reached, outputs);
}

void TickOfARun(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                TrimOutputs& outputs)
{
    int role = RoleThatActs(machine, host);
    if (role >= 0) {
        if (RoleAt(role).action == ButtonAction::Hold) {
            LeaveMode(machine, config, ModeExit::HoldBegins, outputs);
            BeginHold(machine, host, role, TrimThisTick{false, 0.0});
            return;
        }
        // Its button again (or another that runs the trim): stopped where it is, the trim at
        // the run's last command.
        LeaveMode(machine, config, ModeExit::ItsButton, outputs);
        return;
    }
    int32_t timeMs = host.ClockMs();
    TrimRun& run = machine.run;
    if (host.TrimInhibited()) {
        // Paused: the time of the pause does not count. Said once, when it begins.
        run.lastTimeMs = timeMs;
        if (!run.paused)
            Show(outputs, kResultTextMode,
                 "Varimond: Take-off trim run paused: the simulator holds the trim", RankRun);
        run.paused = true;
        return;
    }
    if (run.paused) {
        run.paused = false;
        ShowRunTarget(machine, false, outputs);
    }
    AdvanceRun(machine, config, timeMs, outputs);
}

void TickOfAHold(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                 TrimOutputs& outputs)
{
    // The inhibit is read first; the button only while the trim is not inhibited.
    if (host.TrimInhibited()) {
        LeaveMode(machine, config, ModeExit::Inhibited, outputs);
        return;
    }
    ButtonRead read = ReadButtonOf(machine, host, machine.buttons[RoleIndex(machine.hold.role)]);
    if (read == ButtonRead::Up) {
        LeaveMode(machine, config, ModeExit::Released, outputs);
        return;
    }
    // A stick that cannot be read ends the hold, but for the reads the module's own binding of
    // the joysticks fails: the button is taken as still down then.
    if (read == ButtonRead::Unknown && !ReboundCoversFailedRead(machine, host)) {
        LeaveMode(machine, config, ModeExit::Unreadable, outputs);
        return;
    }
    double d = HoldDeflection(host.ElevatorDeflection(), machine.hold.elevatorAtPress,
                              machine.hold.trimAtPress, machine.trimLimit);
    machine.wheelCarry = false;
    if (machine.trimLimit <= 0.0)
        return;    // no usable limit: a hold sends nothing
    machine.hold.lastCommand = TrimCommand(d, machine.trimLimit);
    machine.hold.sent = true;
    Send(outputs, EventTrimHoldSet, machine.hold.lastCommand);
}

// The role of another button in use that is this one, or -1: one button is never two.
int RoleHoldingButton(const TrimMachine& machine, ButtonCode code, int except)
{
    for (int role = 0; role < kButtonRoleCount; ++role) {
        if (role != except && code != kNoButton && machine.buttons[role] == code)
            return role;
    }
    return -1;
}

// The captured button is this role's from now on, saved or not; the press that chose it holds
// nothing until the button is seen up.
void FinishCapture(TrimMachine& machine, const TrimConfig& config, TrimHost& host, ButtonCode code,
                   TrimOutputs& outputs)
{
    int role = RoleIndex(machine.capture.role);
    const ButtonRoleRecord& record = RoleAt(role);
    LeaveMode(machine, config, ModeExit::Captured, outputs);
    machine.buttons[role] = code;
    machine.armed[role] = false;
    const char* stick = StickOf(host, code);
    SaveResult saved = host.SaveButton(record.role, code, stick);
    Log(outputs, "%s is Button #%d on joystick %s", record.logTitle, ButtonIndex(code), stick);
    if (saved != SaveResult::Written) {
        Log(outputs, "Cannot write %s: the %s is not saved",
            config.settingsPath ? config.settingsPath : "", record.lowerTitle);
    }
    char text[kTrimTextSize];
    FormatCaptureResult(text, sizeof text, record.title, ButtonIndex(code), stick,
                        saved == SaveResult::Written);
    Show(outputs, kResultTextMode, text);
}

// The dialog's capture: the button goes to the dialog, which uses and saves it only at its OK; a
// button the dialog holds for another role is refused as the menu's capture refuses one.
void DialogCaptureFinds(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                        ButtonCode code, TrimOutputs& outputs)
{
    TrimCapture& capture = machine.capture;
    int role = RoleIndex(capture.role);
    for (int other = 0; other < kButtonRoleCount; ++other) {
        if (other != role && capture.dialogButtons[other] == code) {
            outputs.dialog.kind = TrimDialogAnswer::Refused;
            outputs.dialog.role = capture.role;
            outputs.dialog.code = code;
            outputs.dialog.holder = RoleAt(other).role;
            return;
        }
    }
    TrimButtonRole chosenFor = capture.role;
    LeaveMode(machine, config, ModeExit::Captured, outputs);
    outputs.dialog.kind = TrimDialogAnswer::Chosen;
    outputs.dialog.role = chosenFor;
    outputs.dialog.code = code;
    outputs.dialog.stick = StickOf(host, code);
}

void TickOfACapture(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                    TrimOutputs& outputs)
{
    ButtonCode code = host.NewPress();
    if (code != kNoButton && machine.capture.forDialog) {
        DialogCaptureFinds(machine, config, host, code, outputs);
    } else if (code != kNoButton) {
        int other = RoleHoldingButton(machine, code, RoleIndex(machine.capture.role));
        if (other >= 0) {
            // One button cannot be both: the capture goes on.
            char text[kTrimTextSize];
            FormatButtonTaken(text, sizeof text, RoleAt(other).title);
            Show(outputs, kPromptTextMode, text);
        } else {
            FinishCapture(machine, config, host, code, outputs);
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

void TrimKey(TrimMachine& machine, const TrimConfig& config, int32_t event, TrimHost& host,
             TrimOutputs& outputs)
{
    if (event != EventTrimDown && event != EventTrimUp)
        return;
    // A trim key ends a run, taken over or not: both move the trim.
    if (machine.mode == TrimMode::Running)
        LeaveMode(machine, config, ModeExit::TrimKey, outputs);
    if (config.adjustTrimIncrements && !host.TrimInhibited() && HaveUsableLimit(machine, outputs)) {
        machine.pendingKeyEvent = event;
        outputs.passOn = false;
    }
}

void Wheel(TrimMachine& machine, const TrimConfig& config, const TrimInput& input, TrimHost& host,
           TrimOutputs& outputs)
{
    if (input.messageTime == machine.lastWheelTime)
        return;    // this wheel message was seen already
    machine.lastWheelTime = input.messageTime;
    if (!config.trimWithMouseWheel || host.TrimInhibited() || input.wheelModifiers ||
        !HaveUsableLimit(machine, outputs))
        return;
    // A hold sets the trim at every tick: a wheel command would last until the next one.
    if (machine.mode == TrimMode::Holding) {
        outputs.passOn = false;
        return;
    }
    if (machine.mode == TrimMode::Running)
        LeaveMode(machine, config, ModeExit::Wheel, outputs);
    double limit = machine.trimLimit;
    double trim = host.TrimDeflection();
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

void ButtonCommand(TrimMachine& machine, const TrimConfig& config, TrimButtonRole role,
                   bool joystickAttached, TrimOutputs& outputs)
{
    const ButtonRoleRecord& record = RoleRecord(role);
    // Without a joystick no button can be pressed: a capture would never end.
    if (!joystickAttached) {
        Show(outputs, kResultTextMode, "Varimond: No joystick found");
        Log(outputs, "No joystick found: %s... starts no capture", record.title);
        return;
    }
    // A hold ends (a trim key it held back waits for the next tick), a run ends, a capture starts
    // over from the joysticks' states now.
    LeaveMode(machine, config, ModeExit::CaptureBegins, outputs);
    machine.mode = TrimMode::Capturing;
    machine.capture.role = role;
    machine.capture.forDialog = false;
    outputs.captureBegins = true;
    char text[kTrimTextSize];
    FormatCapturePrompt(text, sizeof text, record.title);
    Show(outputs, kPromptTextMode, text);
}

// Save Current Trim: the trim the host has now becomes this aircraft's take-off trim.
void SaveTakeoffCommand(TrimMachine& machine, const TrimConfig& config, TrimHost& host,
                        bool fromDialog, TrimOutputs& outputs)
{
    outputs.textForDialog = fromDialog;
    const char* title = machine.aircraftTitle;
    if (!title || title[0] == '\0') {
        Show(outputs, kResultTextMode, "Varimond: No aircraft to save a take-off trim for");
        return;
    }
    if (machine.trimLimit <= 0.0) {
        Show(outputs, kResultTextMode,
             "Varimond: This aircraft has no elevator trim limit: no take-off trim saved");
        return;
    }
    double radians = host.TrimDeflection();
    double degrees = RadiansToDegrees(radians);
    SaveResult saved = host.SaveTakeoffTrim(degrees);
    // The next run of this aircraft goes there, written or not.
    machine.takeoffTrim = radians;
    machine.takeoffTrimKnown = true;
    machine.takeoffTrimReason = RunTargetReason::Saved;
    switch (saved) {
    case SaveResult::Written:
        Log(outputs, "Take-off trim for %s saved: %.4f deg", title, degrees);
        break;
    case SaveResult::CannotWrite:
        Log(outputs, "Cannot write %s: the take-off trim is not saved",
            config.settingsPath ? config.settingsPath : "");
        break;
    case SaveResult::NoRoom:
        Log(outputs, "Take-off trims: %d aircraft saved, the most varimond keeps: %s not saved",
            kMostTakeoffTrimAircraft, title);
        break;
    case SaveResult::SectionCut:
        Log(outputs, "Take-off trims: %s holds more than varimond reads: %s not saved",
            config.settingsPath ? config.settingsPath : "", title);
        break;
    }
    char text[kTrimTextSize];
    FormatTakeoffTrimSaved(text, sizeof text, title, degrees, saved == SaveResult::Written);
    Show(outputs, kResultTextMode, text);
}

void Escape(TrimMachine& machine, const TrimConfig& config, TrimOutputs& outputs)
{
    if (machine.mode != TrimMode::Capturing)
        return;
    LeaveMode(machine, config, ModeExit::Escape, outputs);
    outputs.passOn = false;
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

void AircraftLoaded(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                    TrimOutputs& outputs)
{
    // A running hold ends without a command: the deflections it began with are the old
    // aircraft's; a run ends where it is, its target the old aircraft's. A capture goes on.
    if (machine.mode == TrimMode::Holding || machine.mode == TrimMode::Running)
        LeaveMode(machine, config, ModeExit::AircraftLoad, outputs);
    KnowAircraft(machine, input.aircraft);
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
    Log(outputs, "%s's joystick \"%s\" is %s: no %s", record.logTitle, saved.stickName,
        match.place == StickPlace::BeyondTable ? "not among the first 8 joysticks" : "not attached",
        record.lowerTitle);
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
            if (sticks[i].beyondTable == beyond && strcmp(sticks[i].name, saved[role].stickName) == 0)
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
        if (code == kNoButton || nameSaved || ButtonIndex(code) != 0 || StickOf(host, code)[0] == '\0')
            continue;
        const char* stick = StickOf(host, code);
        Log(outputs, "The %s is the trigger (Button #0 on joystick %s): choose yours in Modules > "
                     "Varimond > Settings...", RoleAt(role).title, stick);
        if (machine.startNotice[0] == '\0')
            FormatTriggerByDefault(machine.startNotice, sizeof machine.startNotice,
                                   RoleAt(role).title, stick);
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
        int earlier = RoleHoldingButton(machine, code, role);
        if (earlier < 0 || earlier > role)
            continue;
        const ButtonRoleRecord& record = RoleAt(role);
        const ButtonRoleRecord& keeper = RoleAt(earlier);
        Log(outputs, "%s is the %s (Button #%d on joystick %s): no %s", record.logTitle,
            keeper.title, ButtonIndex(code), StickOf(host, code), record.lowerTitle);
        if (machine.startNotice[0] == '\0')
            FormatButtonsMet(machine.startNotice, sizeof machine.startNotice, record.title,
                             keeper.title);
        machine.buttons[role] = kNoButton;
    }
    NoteTriggerByDefault(machine, host, saved, outputs);
}

// The dialog chooses a role's button: a capture as the menu's, whose choice goes to the dialog.
void DialogCapture(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                   TrimOutputs& outputs)
{
    if (!input.joystickAttached) {
        outputs.dialog.kind = TrimDialogAnswer::NoJoystick;
        outputs.dialog.role = input.role;
        return;
    }
    // As a capture from the menu: a hold ends (a key it held back waits), a run ends, a capture
    // starts over.
    LeaveMode(machine, config, ModeExit::CaptureBegins, outputs);
    outputs.dialog.kind = TrimDialogAnswer::None;    // the dialog starts this capture itself
    machine.mode = TrimMode::Capturing;
    machine.capture.role = input.role;
    machine.capture.forDialog = true;
    for (int role = 0; role < kButtonRoleCount; ++role)
        machine.capture.dialogButtons[role] = input.buttons[role];
    outputs.captureBegins = true;
}

void DialogCaptureEnd(TrimMachine& machine, const TrimConfig& config, bool chooseNone,
                      TrimOutputs& outputs)
{
    if (machine.mode != TrimMode::Capturing || !machine.capture.forDialog)
        return;
    TrimButtonRole role = machine.capture.role;
    if (!chooseNone) {
        LeaveMode(machine, config, ModeExit::Escape, outputs);
        return;
    }
    LeaveMode(machine, config, ModeExit::Captured, outputs);
    outputs.dialog.kind = TrimDialogAnswer::Chosen;
    outputs.dialog.role = role;
    outputs.dialog.code = kNoButton;
    outputs.dialog.stick = "";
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
        bool modeOfRole = (machine.mode == TrimMode::Holding && RoleIndex(machine.hold.role) == role) ||
                          (machine.mode == TrimMode::Running && RoleIndex(machine.run.role) == role);
        if (modeOfRole)
            LeaveMode(machine, config, ModeExit::ButtonChanged, outputs);
        machine.buttons[role] = code;
        machine.armed[role] = false;
        const ButtonRoleRecord& record = RoleAt(role);
        if (code == kNoButton)
            Log(outputs, "%s: none", record.logTitle);
        else
            Log(outputs, "%s is Button #%d on joystick %s", record.logTitle, ButtonIndex(code),
                StickOf(host, code));
    }
}

}  // namespace

TrimInput StartInput(const SavedButton (&saved)[kButtonRoleCount], const AircraftInUse& aircraft)
{
    TrimInput input = Input(TrimInputKind::Start);
    input.savedButtons = saved;
    input.aircraft = aircraft;
    return input;
}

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

TrimInput SaveTakeoffCommandInput(bool fromDialog)
{
    TrimInput input = Input(TrimInputKind::SaveTakeoffCommand);
    input.fromDialog = fromDialog;
    return input;
}

TrimInput EscapeInput()
{
    return Input(TrimInputKind::Escape);
}

TrimInput AircraftLoadedInput(const AircraftInUse& aircraft)
{
    TrimInput input = Input(TrimInputKind::AircraftLoaded);
    input.aircraft = aircraft;
    return input;
}

TrimInput StopInput()
{
    return Input(TrimInputKind::Stop);
}

TrimInput SticksReboundInput()
{
    return Input(TrimInputKind::SticksRebound);
}

TrimInput DialogOpensInput()
{
    return Input(TrimInputKind::DialogOpens);
}

TrimInput DialogCaptureInput(TrimButtonRole role, bool joystickAttached,
                             const ButtonCode (&held)[kButtonRoleCount])
{
    TrimInput input = Input(TrimInputKind::DialogCapture);
    input.role = role;
    input.joystickAttached = joystickAttached;
    for (int i = 0; i < kButtonRoleCount; ++i)
        input.buttons[i] = held[i];
    return input;
}

TrimInput DialogCaptureEndInput(bool chooseNone)
{
    TrimInput input = Input(TrimInputKind::DialogCaptureEnd);
    input.chooseNone = chooseNone;
    return input;
}

TrimInput UseButtonsInput(const ButtonCode (&buttons)[kButtonRoleCount])
{
    TrimInput input = Input(TrimInputKind::UseButtons);
    for (int i = 0; i < kButtonRoleCount; ++i)
        input.buttons[i] = buttons[i];
    return input;
}

void ResetTrimMachine(TrimMachine& machine)
{
    memset(&machine, 0, sizeof machine);    // padding too: two fresh machines compare equal
    machine.mode = TrimMode::Idle;
    machine.aircraftTitle = nullptr;
    machine.aircraftFlightModel = nullptr;
    for (int role = 0; role < kButtonRoleCount; ++role)
        machine.buttons[role] = kNoButton;
    machine.capture.role = TrimButtonRole::Trim;
}

void StepTrimMachine(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                     TrimHost& host, TrimOutputs& outputs)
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
    case TrimInputKind::Start:
        Start(machine, host, input, outputs);
        return;
    case TrimInputKind::Tick:
        Tick(machine, config, host, outputs);
        return;
    case TrimInputKind::TrimKey:
        TrimKey(machine, config, input.keyEvent, host, outputs);
        return;
    case TrimInputKind::Wheel:
        Wheel(machine, config, input, host, outputs);
        return;
    case TrimInputKind::ButtonCommand:
        ButtonCommand(machine, config, input.role, input.joystickAttached, outputs);
        return;
    case TrimInputKind::SaveTakeoffCommand:
        SaveTakeoffCommand(machine, config, host, input.fromDialog, outputs);
        return;
    case TrimInputKind::Escape:
        Escape(machine, config, outputs);
        return;
    case TrimInputKind::AircraftLoaded:
        AircraftLoaded(machine, config, input, outputs);
        return;
    case TrimInputKind::Stop:
        // Stop ends whatever the machine was doing; the next start begins from a fresh one.
        LeaveMode(machine, config, ModeExit::Stop, outputs);
        ResetTrimMachine(machine);
        return;
    case TrimInputKind::SticksRebound:
        machine.sticksRebound = true;
        machine.sticksReboundMs = host.ClockMs();
        return;
    case TrimInputKind::DialogOpens:
        // The dialog is the one place a button is chosen while it is open.
        if (machine.mode == TrimMode::Capturing)
            LeaveMode(machine, config, ModeExit::Escape, outputs);
        return;
    case TrimInputKind::DialogCapture:
        DialogCapture(machine, config, input, outputs);
        return;
    case TrimInputKind::DialogCaptureEnd:
        DialogCaptureEnd(machine, config, input.chooseNone, outputs);
        return;
    case TrimInputKind::UseButtons:
        UseButtons(machine, config, host, input, outputs);
        return;
    }
}
