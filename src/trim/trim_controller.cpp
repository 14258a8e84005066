#include "trim_controller.h"

#include "../aircraft/aircraft.h"
#include "../aircraft/trim_limit.h"
#include "../base/clock.h"
#include "../base/host_protocol.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../joystick/joystick.h"
#include "takeoff_trims.h"
#include "trim_machine.h"
#include "trim_math.h"
#include "trim_settings.h"
#include "trim_texts.h"

namespace {

constexpr int32_t kCaptureResultTextMode = 4;

TrimMachine machine;
// The settings the machine decides with, the buttons in use among them: the saved ones on their
// devices as attached now, or captured ones.
TrimConfig config;
// Shown at the first tick after start when the saved trim button's stick is not there: the log
// alone leaves the pilot wondering why the button holds nothing.
char missingStickText[256];

// The machine's readings from the host's variables, the joysticks and the settings file, each
// read when asked.
class HostReadings final : public TrimReadings {
public:
    // The aircraft's take-off trim is read from the settings file at its first run, not at every
    // aircraft load; a save makes it known at once, written or not.
    void ForgetTakeoffTrim() { takeoffTrimKnown = false; }
    void KnowTakeoffTrim(double radians)
    {
        takeoffTrim = radians;
        takeoffTrimKnown = true;
    }

    bool TrimInhibited() override { return IsTrimInhibited(); }
    bool TrimButtonDown() override { return IsButtonPressed(config.trimButton); }
    bool TakeoffButtonDown() override { return IsButtonPressed(config.takeoffButton); }
    double ElevatorDeflection() override { return ReadVariable(VarElevatorDeflection); }
    double TrimDeflection() override { return ReadVariable(VarTrimDeflection); }
    double TakeoffTrim() override
    {
        double degrees = 0.0;
        if (!takeoffTrimKnown)
            KnowTakeoffTrim(FindTakeoffTrim(CurrentAircraftTitle(), &degrees) ? DegreesToRadians(degrees)
                                                                              : 0.0);
        return takeoffTrim;
    }
    int32_t ClockMs() override { return ClockMilliseconds(); }
    ButtonCode NewPress() override { return PollForAnyButton(); }

private:
    bool takeoffTrimKnown = false;
    double takeoffTrim = 0.0;    // radians
};

HostReadings readings;
// Every tick is the same input: made once, at start.
TrimInput tickInput;

void Configure(const TrimOptions& options)
{
    config.adjustTrimIncrements = options.adjustTrimIncrements != 0;
    config.trimWithMouseWheel = options.trimWithMouseWheel != 0;
    config.showTrimPosition = options.showTrimPosition != 0;
    config.stepRadians = StepRadians(options.trimStepDegrees);
    config.wheelRadiansPerUnit = WheelRadiansPerUnit(options.trimStepDegrees);
    config.runRadiansPerSecond = DegreesToRadians(options.trimRateDegreesPerSecond);
}

// A saved button on the device that has the saved name now, wherever DirectInput put it; with no
// name saved, the saved device index as it is. A device of that name that is not attached (or not
// among those read) means no such button: never another device's button.
ButtonCode ButtonOnItsStick(ButtonCode saved, const char* stick, const char* title,
                            const char* logTitle)
{
    if (saved == kNoButton || stick[0] == '\0')
        return saved;
    int slot = FindJoystickByName(stick, ButtonDevice(saved));
    if (slot >= 0)
        return MakeButtonCode(slot, ButtonIndex(saved));
    bool beyondTable = IsJoystickBeyondTable(stick);
    if (beyondTable)
        LogMessage("%s's joystick \"%s\" is not among the first 8 joysticks: no %s", logTitle,
                   stick, title);
    else
        LogMessage("%s's joystick \"%s\" is not attached: no %s", logTitle, stick, title);
    // The trim button's, which matters most, when both are missing.
    if (missingStickText[0] == '\0')
        FormatMissingStick(missingStickText, sizeof missingStickText, stick, beyondTable);
    return kNoButton;
}

// The captured button is that button from now on, saved or not.
void FinishCapture(TrimButtonRole role, ButtonCode code)
{
    const char* stick = JoystickName(ButtonDevice(code));
    bool saved;
    if (role == TrimButtonRole::Trim) {
        config.trimButton = code;
        saved = SaveTrimButton(code, stick);
    } else {
        config.takeoffButton = code;
        saved = SaveTakeoffTrimButton(code, stick);
        LogMessage("Take-off trim button is Button #%d on joystick %s", ButtonIndex(code),
                   stick ? stick : "");
    }
    char text[256];
    FormatCaptureResult(text, sizeof text,
                        role == TrimButtonRole::Trim ? "Trim Button" : "Take-off Trim Button",
                        ButtonIndex(code), stick, saved);
    ShowText(text, kCaptureResultTextMode);
}

// Save Current Trim: the take-off trim into the settings file, and the pilot told.
void FinishTakeoffTrimSave(double degrees)
{
    const char* title = CurrentAircraftTitle();
    readings.KnowTakeoffTrim(DegreesToRadians(degrees));
    bool saved = SaveTakeoffTrim(title, degrees);
    if (saved)
        LogMessage("Take-off trim for %s saved: %.4f deg", title, degrees);
    char text[256];
    FormatTakeoffTrimSaved(text, sizeof text, title, degrees, saved);
    ShowText(text, kCaptureResultTextMode);
}

// One input through the machine, and what it answered done.
bool Step(const TrimInput& input)
{
    TrimOutputs outputs;
    StepTrimMachine(machine, config, input, readings, outputs);
    if (outputs.logLine[0] != '\0')
        LogMessage("%s", outputs.logLine);
    if (outputs.captureBegins)
        StartButtonCapture();
    if (outputs.capturedButton != kNoButton)
        FinishCapture(outputs.capturedRole, outputs.capturedButton);
    if (outputs.saveTakeoffTrim)
        FinishTakeoffTrimSave(outputs.takeoffTrimDegrees);
    if (outputs.sendEvent)
        SendEvent(outputs.event, outputs.value);
    if (outputs.textAction == TrimTextAction::Show)
        ShowText(outputs.text, outputs.textMode);
    else if (outputs.textAction == TrimTextAction::Clear)
        ShowText(nullptr, outputs.textMode);
    return outputs.passOn;
}

// The aircraft's limit and title into the machine; its take-off trim is read at its first run.
void AircraftIntoMachine(double usableTrimLimit, const char* title)
{
    readings.ForgetTakeoffTrim();
    Step(AircraftLoadedInput(usableTrimLimit, title));
}

}  // namespace

void StartTrimController()
{
    tickInput = TickInput();
    ResetTrimMachine(machine);
    missingStickText[0] = '\0';
    const TrimOptions& options = CurrentTrimOptions();
    Configure(options);
    config.trimButton = ButtonOnItsStick(options.trimButton, options.trimButtonJoystick,
                                         "trim button", "Trim button");
    config.takeoffButton =
        ButtonOnItsStick(options.takeoffTrimButton, options.takeoffTrimButtonJoystick,
                         "take-off trim button", "Take-off trim button");
    // An aircraft loaded before this start (an earlier start in this process) is still the one
    // the host flies.
    AircraftIntoMachine(CurrentTrimParameters().trimLimit, CurrentAircraftTitle());
}

void StopTrimController()
{
    Step(StopInput());
    config.trimButton = kNoButton;
    config.takeoffButton = kNoButton;
}

void TrimOptionsChanged()
{
    Configure(CurrentTrimOptions());
}

void TrimTick()
{
    // Both buttons on one stick: one read of it serves both.
    BeginJoystickTick();
    Step(tickInput);
    EndJoystickTick();
    // After the tick's own text, if any: the pilot must see it.
    if (missingStickText[0] != '\0') {
        ShowText(missingStickText, kCaptureResultTextMode);
        missingStickText[0] = '\0';
    }
}

bool TrimKeyEvent(int32_t event)
{
    return Step(TrimKeyInput(event));
}

bool TrimWheel(int32_t delta, bool modifiers, int32_t messageTime)
{
    return Step(WheelInput(delta, modifiers, messageTime));
}

bool TrimEscape()
{
    return Step(EscapeInput());
}

void TrimButtonCommand()
{
    Step(ButtonCommandInput(TrimButtonRole::Trim, JoystickCount() > 0));
}

void TakeoffTrimButtonCommand()
{
    Step(ButtonCommandInput(TrimButtonRole::Takeoff, JoystickCount() > 0));
}

void SaveCurrentTrimCommand()
{
    Step(SaveTakeoffCommandInput());
}

void TrimAircraftLoaded(double usableTrimLimit, const char* title)
{
    AircraftIntoMachine(usableTrimLimit, title);
}
