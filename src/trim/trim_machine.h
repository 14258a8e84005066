// The trim machine: every decision of the elevator trim in one place, free of the platform.
//
// One record (TrimMachine) holds what the trim is doing, its mode, and what that mode needs; one
// step function takes one input at a time (a tick, a trim key, a wheel message, a menu command,
// Esc, an aircraft load, a stop) and answers what is to be done (TrimOutputs): the input passed on
// or consumed, one event to send, a text to show, a captured button, a take-off trim to save, a
// line to log. What the host and the joysticks say is read through TrimReadings, only when an
// input needs it and in the order it needs it: a tick of an idle trim reads the trim button (and
// the take-off trim button, when there is one) and nothing else.
#pragma once
#include <stdint.h>

#include "../joystick/button_code.h"

enum class TrimMode : uint8_t {
    Idle,
    Holding,      // the trim button is held: the trim follows the elevator travel since the press
    Capturing,    // Button...: the next new press of a joystick button becomes a button of the trim
    Running,      // the take-off trim button was pressed: the trim runs to the take-off trim
};

// The two buttons of the trim.
enum class TrimButtonRole : uint8_t { Trim, Takeoff };

// What the machine decides with: the saved options (the menu switches among them) and the buttons
// in use.
struct TrimConfig {
    bool adjustTrimIncrements;     // trim keys taken over and applied as the module's steps
    bool trimWithMouseWheel;
    bool showTrimPosition;         // the trim on screen after each step, hold and run
    double stepRadians;            // one trim key
    double wheelRadiansPerUnit;    // one unit of wheel delta; a notch is 120
    double runRadiansPerSecond;    // the trim rate of a take-off trim run
    ButtonCode trimButton;         // in use: on its stick as attached now, or just captured
    ButtonCode takeoffButton;      // kNoButton: none chosen
};

// What the host and the joysticks say now. Each is read when the machine asks, not before.
class TrimReadings {
public:
    virtual bool TrimInhibited() = 0;
    virtual bool TrimButtonDown() = 0;      // false too when its joystick cannot be read
    virtual bool TakeoffButtonDown() = 0;   // likewise
    virtual double ElevatorDeflection() = 0;    // radians
    virtual double TrimDeflection() = 0;        // radians
    // The loaded aircraft's take-off trim, radians (0: none saved): read when a run begins.
    virtual double TakeoffTrim() = 0;
    // The host's clock, in milliseconds (it may wrap around): what a run moves by the time that
    // passed reads it; the timer may bring a tick late.
    virtual int32_t ClockMs() = 0;
    // During a capture: a joystick button pressed since the capture began, or kNoButton.
    virtual ButtonCode NewPress() = 0;

protected:
    ~TrimReadings() = default;
};

enum class TrimInputKind : uint8_t {
    Tick,                 // the periodic tick
    TrimKey,              // a key event of the host (its trim keys among them)
    Wheel,                // a mouse-wheel message of the host's main window
    ButtonCommand,        // the menu command Trim Button... or Take-off Trim > Button...
    SaveTakeoffCommand,   // the menu command Take-off Trim > Save Current Trim
    Escape,               // Esc went down on the host's main window
    AircraftLoaded,       // the host loaded an aircraft
    Stop,                 // the module stops
};

struct TrimInput {
    TrimInputKind kind;
    int32_t keyEvent;          // TrimKey: the host's event number
    int32_t wheelDelta;        // Wheel: 120 a notch, positive away from the pilot
    bool wheelModifiers;       // Wheel: Shift, Ctrl or a mouse button held with it
    int32_t messageTime;       // Wheel: the message's time, which tells a message seen twice
    double trimLimit;          // AircraftLoaded: radians, 0 when the aircraft gives no usable one
    const char* aircraftTitle; // AircraftLoaded: its title, kept by the caller; null or "": none
    TrimButtonRole role;       // ButtonCommand: which button is chosen
    bool joystickAttached;     // ButtonCommand: a joystick to press a button on
};

TrimInput TickInput();
TrimInput TrimKeyInput(int32_t event);
TrimInput WheelInput(int32_t delta, bool modifiers, int32_t messageTime);
TrimInput ButtonCommandInput(TrimButtonRole role, bool joystickAttached);
TrimInput SaveTakeoffCommandInput();
TrimInput EscapeInput();
TrimInput AircraftLoadedInput(double usableTrimLimit, const char* title = nullptr);
TrimInput StopInput();

enum class TrimTextAction : uint8_t { None, Show, Clear };

constexpr int kTrimTextSize = 256;
constexpr int kTrimLogSize = 160;

struct TrimOutputs {
    bool passOn;                  // a key, wheel message or Esc goes on to the host
    bool sendEvent;
    int32_t event;
    int32_t value;
    TrimTextAction textAction;
    int32_t textMode;             // the module's display mode, 1 to 4
    char text[kTrimTextSize];
    bool captureBegins;           // the joysticks' states now are where a capture starts
    ButtonCode capturedButton;    // a capture ended with this button, or kNoButton
    TrimButtonRole capturedRole;  // and this is the button it chose
    bool saveTakeoffTrim;         // this aircraft's take-off trim is to be saved:
    double takeoffTrimDegrees;    //   this many degrees (the caller shows the result)
    char logLine[kTrimLogSize];   // empty: nothing to log
};

// A take-off trim run: the trim moves from where it was to the aircraft's take-off trim at the
// trim rate, from a position of its own (the trim read back would lose up to a unit a tick).
struct TrimRun {
    double position;              // radians, within the limit
    double target;                // radians, within the limit
    int32_t targetCommand;        // the run's last command
    int32_t lastTimeMs;           // the clock at the run's last tick
    bool sent;                    // the run sent a command
    int32_t lastCommand;
};

struct TrimMachine {
    TrimMode mode;
    double trimLimit;             // radians; 0: no usable limit, nothing can be scaled
    bool noLimitLogged;           // for this aircraft (or the time before the first one)
    const char* aircraftTitle;    // the loaded aircraft's, or null
    TrimButtonRole captureRole;   // Capturing: the button being chosen
    // Holding
    double elevatorAtPress;       // radians
    double trimAtPress;           // radians
    bool holdSent;                // the hold sent a command
    int32_t lastHoldCommand;
    // A trim key taken over, applied at the next tick that can: one slot, not a queue.
    int32_t pendingKeyEvent;      // 0: none
    int32_t lastWheelTime;
    // The wheel's command before truncation, kept for the next wheel message while the host's
    // trim is still where the last wheel command put it: small deltas then add up exactly.
    bool wheelCarry;
    double wheelUnits;
    int32_t wheelCommand;
    // A press of the take-off trim button is the button down after it was seen up.
    bool takeoffButtonSeenUp;
    TrimRun run;                  // Running
};

// A fresh machine: idle, no aircraft known yet.
void ResetTrimMachine(TrimMachine& machine);

// One input: the machine moves on, and outputs says what is to be done.
void StepTrimMachine(TrimMachine& machine, const TrimConfig& config, const TrimInput& input,
                     TrimReadings& readings, TrimOutputs& outputs);
