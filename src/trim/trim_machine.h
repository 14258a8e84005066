// The trim machine: every decision of the elevator trim in one place, free of the platform.
//
// One record (TrimMachine) holds what the trim is doing, its mode and the role whose button began
// it, with a sub-record for what each mode needs, and the buttons in use; one step function takes
// one input at a time (trim_inputs.h: the start, a tick, a host event, a wheel message, a command,
// Esc, an aircraft load, a stop, the settings dialog's) and answers what is to be done
// (TrimOutputs): the input passed on or consumed, one event to send, a text to show, an answer to
// the settings dialog, log lines. Every text and log line of the trim is chosen here and worded by
// trim_texts. What the host, the joysticks and the settings file say is asked through TrimHost,
// only when an input needs it and in the order it needs it (a tick of an idle trim reads its
// buttons and nothing else), and so are the writes whose result the machine must tell the pilot.
#pragma once
#include <stdint.h>

#include "../base/takeoff_trim_section.h"
#include "../joystick/button_code.h"
#include "../joystick/stick_names.h"
#include "button_roles.h"
#include "trim_math.h"
#include "trim_texts.h"

enum class TrimMode : uint8_t {
    Idle,
    Holding,      // the trim button is held: the trim follows the elevator travel since the press
    Capturing,    // Button...: the next new press of a joystick button becomes a button of the trim
    Running,      // the take-off trim button was pressed: the trim runs to the take-off trim
    Switching,    // a trim switch was pressed: a step, and held past a moment the trim runs
};

// What the machine decides with: the saved options (the menu switches among them).
struct TrimConfig {
    bool adjustTrimIncrements;     // trim keys taken over and applied as the module's steps
    bool trimWithMouseWheel;
    bool showTrimPosition;         // the trim on screen after each step, hold and run
    double stepRadians;            // one trim key
    double wheelRadiansPerUnit;    // one unit of wheel delta; a notch is kWheelNotch
    double runRadiansPerSecond;    // the trim's rate: a take-off trim run, a switch held
    const char* settingsPath;      // the settings file, for what the log says of a failed write
};

// Whether a write reached the settings file, and if not, why.
enum class SaveResult : uint8_t {
    Written,
    CannotWrite,    // the file refused it (read-only, held by another program, ...)
    NoRoom,         // the file holds the most entries the module keeps
    SectionCut,     // a new entry, and the file's section is longer than the module reads
};

// The loaded aircraft's saved take-off trim, as the settings file has it.
struct TakeoffTrimReading {
    enum Kind : uint8_t { None, Degrees, NotANumber } kind;
    double degrees;        // Degrees
    const char* text;      // NotANumber: the value as written, for the log; else null
    // The section is longer than varimond reads: nothing of it was read from this number on (0:
    // from the end of the last entry read whole).
    bool sectionCut;
    int cutNumber;
};

// What the host, the joysticks and the settings file say now, each read when the machine asks;
// and the writes whose result the machine needs.
class TrimHost {
public:
    virtual bool TrimInhibited() = 0;
    // Up for kNoButton; Unknown when its joystick cannot be read.
    virtual ButtonRead ReadButton(ButtonCode code) = 0;
    virtual double ElevatorDeflection() = 0;    // radians
    virtual double TrimDeflection() = 0;        // radians
    // The loaded aircraft's take-off trim: read when a run begins.
    virtual TakeoffTrimReading TakeoffTrim() = 0;
    // The host's clock, in milliseconds (it may wrap around): what a run moves by the time that
    // passed reads it; the timer may bring a tick late.
    virtual int32_t ClockMs() = 0;
    // During a capture: a joystick button pressed since the capture began, or kNoButton.
    virtual ButtonCode NewPress() = 0;
    // The joysticks attached at start, by name.
    virtual const StickNames& Sticks() = 0;
    // A chosen button and its stick's name into the settings file.
    virtual SaveResult SaveButton(TrimButtonRole role, ButtonCode code, const char* stickName) = 0;
    // This aircraft's take-off trim into the settings file.
    virtual SaveResult SaveTakeoffTrim(double degrees) = 0;

protected:
    ~TrimHost() = default;
};

// A button as the settings file holds it: its code (the device index of the stick at its capture)
// and the name of that stick ("": none saved, the index alone counts).
struct SavedButton {
    ButtonCode code;
    const char* stickName;
};

// The aircraft the host flies, as the module read it.
struct AircraftInUse {
    double usableTrimLimit;     // radians; 0 when its files give no usable one
    const char* title;          // kept by the caller; null or "": none
    const char* flightModel;    // the flight-model path the host gave; kept by the caller
};

// Where a capture's choice goes, and where a command's answer is said.
enum class CaptureFor : uint8_t {
    SettingsFile,    // the menu's: the button is in use and saved at once; answers on the screen
    Dialog,          // the settings dialog's: the dialog holds it until its OK; answers on its line
};

enum class TrimInputKind : uint8_t {
    Start,                // the module starts: the saved buttons, the aircraft known now
    Tick,                 // the periodic tick
    HostEvent,            // a key event of the host, its trim keys among them
    Wheel,                // a mouse-wheel message of the host's main window
    ChooseButton,         // a capture of a role's button: Trim Button..., or the dialog's push button
    SaveTakeoffCommand,   // Take-off Trim > Save Current Trim, from the menu or the settings dialog
    RunTakeoffCommand,    // Take-off Trim > Run to Take-off Trim: as a press of its button
    Escape,               // Esc went down on the host's main window
    AircraftLoaded,       // the host loaded an aircraft
    Stop,                 // the module stops
    // The module bound the joysticks to another window (the settings dialog opening or closing):
    // their next reads fail until they are acquired again.
    SticksRebound,
    // The settings dialog:
    DialogOpens,          // it opens: a capture from the menu ends
    DialogCaptureEnd,     // it ends its capture: Delete chooses none, anything else nothing
    UseButtons,           // its OK: these buttons are in use from now on
};

// A mouse-wheel message of the host's main window.
struct WheelMessage {
    int32_t delta;             // kWheelNotch a notch, positive away from the pilot
    bool modifiers;            // Shift, Ctrl or a mouse button held with it
    int32_t time;              // the message's time, which tells a message seen twice
};

struct TrimInput {
    TrimInputKind kind;
    int32_t hostEvent;         // HostEvent: the host's event number
    WheelMessage wheel;        // Wheel
    AircraftInUse aircraft;    // Start, AircraftLoaded
    const SavedButton* savedButtons;    // Start: one per role, in the order of the roles
    TrimButtonRole role;       // ChooseButton: which button is chosen
    bool joystickAttached;     // ChooseButton: a joystick to press a button on
    CaptureFor answerTo;       // ChooseButton, SaveTakeoffCommand: the menu's or the dialog's
    // ChooseButton for the dialog: the buttons as the dialog holds them (chosen there, or else in
    // use); UseButtons: the buttons in use from now on. One per role, in the order of the roles.
    ButtonCode buttons[kButtonRoleCount];
    bool chooseNone;           // DialogCaptureEnd: Delete, none is chosen
};

enum class TrimTextAction : uint8_t { None, Show, Clear };

// A log line holds two names or titles of up to 259 characters whole, and its words.
constexpr int kTrimLogSize = 800;
// The most log lines one input gives: the start one a role at most (its stick missing, its button
// another's, or left at a stick's trigger), the dialog's OK one a role and a run's end, a run's
// beginning three (where the section was cut, a take-off trim that is no number, the run). An
// input that would give more drops the rest and counts them (logLinesDropped), which the tests
// see.
constexpr int kTrimLogLines = kButtonRoleCount + 1 > 3 ? kButtonRoleCount + 1 : 3;

// What the settings dialog is told: what its capture did, or the answer of a command it gave, with
// the text for its line in the dialog's words ("" clears the line).
struct TrimDialogAnswer {
    enum Kind : uint8_t {
        None,
        CaptureBegins,   // its capture runs: the line asks for the press
        Chosen,          // its capture chose this button (kNoButton: none)
        Refused,         // its capture found a button the dialog holds for another role
        CaptureEnded,    // its capture ended with nothing chosen
        NoJoystick,      // no capture: no joystick to press a button on
        Said,            // a command's answer (Save Current Trim) on its line
    } kind;
    TrimButtonRole role;          // the role being chosen
    ButtonCode code;              // Chosen, Refused: the button
    const char* stick;            // Chosen: its stick's name ("" for none)
    char line[kTrimTextSize];
};

struct TrimOutputs {
    bool passOn;                  // a key, wheel message or Esc goes on to the host
    bool sendEvent;
    int32_t event;
    int32_t value;
    // The simulator's screen: one text an input; of several, a capture's prompt or result wins over
    // a take-off trim run's text, which wins over the trim's position (textRank).
    TrimTextAction textAction;
    int32_t textMode;             // the module's display mode, 1 to 4
    char text[kTrimTextSize];
    uint8_t textRank;
    TrimDialogAnswer dialog;
    bool captureBegins;           // the joysticks' states now are where a capture starts
    int logLineCount;
    int logLinesDropped;          // lines past kTrimLogLines: none, or the bound is wrong
    char logLines[kTrimLogLines][kTrimLogSize];
    char droppedLine[kTrimLogSize];    // where a dropped line is written
};

// Why a mode ends. Leaving a mode is one function (the machine's own): it owns every effect of an
// end, by the mode and this cause; which modes a cause ends is a column of its table.
enum class ModeExit : uint8_t {
    Released,           // a hold, a switch: its button up
    Unreadable,         // a hold, a switch: its stick could not be read (unplugged, another
                        // program in front)
    Inhibited,          // a hold: the host inhibits the trim
    Reached,            // a run: at its target; a switch: at the limit
    ItsButton,          // a run: its button pressed again
    ItsCommand,         // a run: Run to Take-off Trim again
    SwitchPressed,      // a run: a trim switch pressed (it steps, and may run)
    TakeoffPressed,     // a switch: the take-off trim button or its menu entry (nothing begins)
    SwitchesMet,        // a switch: both switch buttons down together
    TrimKey,            // a trim key
    Wheel,              // the wheel
    HoldBegins,         // the trim button: a hold begins
    CaptureBegins,      // a capture begins (the menu's or the dialog's)
    AircraftLoad,
    Escape,             // Esc on the host's window
    Captured,           // a capture: its button found, or none chosen in the dialog
    Stop,
    ButtonChanged,      // the button of the mode's role is another now (the settings dialog)
    DialogOpens,        // the settings dialog opens: it is the one place a button is chosen then
    DialogCaptureEnds,  // the dialog ends its capture without a choice (Esc, Cancel, OK, close)
};

// A hold: the trim follows the elevator travel since the press.
struct TrimHold {
    double elevatorAtPress;       // radians
    double trimAtPress;           // radians
    bool sent;                    // the hold sent a command
    int32_t lastCommand;
};

// A capture: where its choice goes, and the buttons it must not take, one per role (kNoButton for
// none): the menu's, the buttons in use; the dialog's, the buttons the dialog holds.
struct TrimCapture {
    CaptureFor choiceFor;
    ButtonCode taken[kButtonRoleCount];
};

// The trim motor: one rate, for a take-off trim run and a trim switch held. It moves the trim from
// where it was toward its target (the take-off trim, or the limit the switch points to) by the
// rate times the time since its last tick, from a position of its own (the trim read back would
// lose up to a unit a tick).
struct TrimMotor {
    double position;              // radians, within the limit
    double target;                // radians, within the limit
    int32_t targetCommand;        // the motor's last command when it gets there
    int32_t lastTimeMs;           // the clock at the motor's last tick
    bool paused;                  // the host inhibits the trim: the motor waits
    bool sent;                    // the motor sent a command
    int32_t lastCommand;
};

// A trim switch pressed: its step went out at the press; held for kSwitchRunDelayMs the motor
// runs the trim toward the limit it points to.
struct TrimSwitch {
    int32_t pressMs;              // the clock at the press
    bool running;                 // the motor runs (else the switch waits)
};

struct TrimMachine {
    TrimMode mode;
    TrimButtonRole modeRole;      // the role whose button began the mode, or whose button a
                                  // capture chooses
    double trimLimit;             // radians; 0: no usable limit, nothing can be scaled
    bool noLimitLogged;           // for this aircraft (or the time before the first one)
    const char* aircraftTitle;    // the loaded aircraft's, or null
    const char* aircraftFlightModel;    // likewise
    // Its take-off trim, radians, and why a run goes there: read from the settings file at its
    // first run, made known by a save; forgotten at the next aircraft load.
    bool takeoffTrimKnown;
    double takeoffTrim;
    RunTargetReason takeoffTrimReason;
    // The buttons in use, one per role: the saved ones on their sticks as attached now, or
    // captured ones; kNoButton for none.
    ButtonCode buttons[kButtonRoleCount];
    // A role's button acts only once it is seen up: after its capture (the press that chose it)
    // and, for a button that acts on each press, after every press and every mode's end.
    bool armed[kButtonRoleCount];
    // A text for the first tick after start: what the pilot must know of the buttons.
    char startNotice[kTrimTextSize];
    // The module bound the joysticks to another window at this time (the host's clock): until a
    // read of a stick succeeds, for at most kReboundGraceMs, a read of it that fails keeps a hold or
    // a switch going. A bit a stick.
    uint8_t sticksRebound;
    int32_t sticksReboundMs;
    // A trim key taken over, applied at the next tick that can: one slot, not a queue.
    int32_t pendingKeyEvent;      // 0: none
    int32_t lastWheelTime;
    // What the last wheel message left below the simulator's unit, while nothing else of the trim
    // came between (WheelCommand).
    WheelCarry wheelCarry;
    TrimHold hold;                // Holding
    TrimCapture capture;          // Capturing
    TrimMotor motor;              // Running, Switching
    TrimSwitch trimSwitch;        // Switching
};

// A fresh machine: idle, no aircraft known yet, no buttons.
void ResetTrimMachine(TrimMachine& machine);

// One input: the machine moves on, and outputs says what is to be done.
void StepTrimMachine(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                     TrimHost& host, TrimOutputs& outputs);
