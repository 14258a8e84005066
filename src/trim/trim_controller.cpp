#include "trim_controller.h"

#include "../aircraft/aircraft.h"
#include "../base/host_protocol.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../joystick/joystick.h"
#include "trim_machine.h"
#include "trim_math.h"
#include "trim_settings.h"
#include "trim_texts.h"

namespace {

constexpr int32_t kCaptureResultTextMode = 4;

TrimMachine machine;
TrimConfig config;
// The trim button in use: the saved one on its device as attached now, or a captured one.
ButtonCode trimButton = kNoButton;
// Shown at the first tick after start when the saved trim button's stick is not there: the log
// alone leaves the pilot wondering why the button holds nothing.
char missingStickText[256];

// The machine's readings from the host's variables and the joysticks, each read when asked.
class HostReadings final : public TrimReadings {
public:
    bool TrimInhibited() override { return IsTrimInhibited(); }
    bool TrimButtonDown() override { return IsButtonPressed(trimButton); }
    double ElevatorDeflection() override { return ReadVariable(VarElevatorDeflection); }
    double TrimDeflection() override { return ReadVariable(VarTrimDeflection); }
    ButtonCode NewPress() override { return PollForAnyButton(); }
};

HostReadings readings;

TrimConfig ConfigOf(const TrimOptions& options)
{
    TrimConfig made;
    made.adjustTrimIncrements = options.adjustTrimIncrements != 0;
    made.trimWithMouseWheel = options.trimWithMouseWheel != 0;
    made.showTrimPosition = options.showTrimPosition != 0;
    made.stepRadians = StepRadians(options.trimStepDegrees);
    made.wheelRadiansPerUnit = WheelRadiansPerUnit(options.trimStepDegrees);
    return made;
}

// The saved trim button on the device that has the saved name now, wherever DirectInput put it;
// with no name saved, the saved device index as it is. A device of that name that is not attached
// (or not among those read) means no trim button: never another device's button.
ButtonCode TrimButtonOnItsStick(const TrimOptions& options)
{
    if (options.trimButton == kNoButton || options.trimButtonJoystick[0] == '\0')
        return options.trimButton;
    int slot = FindJoystickByName(options.trimButtonJoystick, ButtonDevice(options.trimButton));
    if (slot >= 0)
        return MakeButtonCode(slot, ButtonIndex(options.trimButton));
    bool beyondTable = IsJoystickBeyondTable(options.trimButtonJoystick);
    if (beyondTable)
        LogMessage("Trim button's joystick \"%s\" is not among the first 8 joysticks: no trim "
                   "button",
                   options.trimButtonJoystick);
    else
        LogMessage("Trim button's joystick \"%s\" is not attached: no trim button",
                   options.trimButtonJoystick);
    FormatMissingStick(missingStickText, sizeof missingStickText, options.trimButtonJoystick,
                       beyondTable);
    return kNoButton;
}

// The captured button is the trim button from now on, saved or not.
void FinishCapture(ButtonCode code)
{
    trimButton = code;
    const char* stick = JoystickName(ButtonDevice(code));
    bool saved = SaveTrimButton(code, stick);
    char text[256];
    FormatCaptureResult(text, sizeof text, "Trim Button", ButtonIndex(code), stick, saved);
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
        FinishCapture(outputs.capturedButton);
    if (outputs.sendEvent)
        SendEvent(outputs.event, outputs.value);
    if (outputs.textAction == TrimTextAction::Show)
        ShowText(outputs.text, outputs.textMode);
    else if (outputs.textAction == TrimTextAction::Clear)
        ShowText(nullptr, outputs.textMode);
    return outputs.passOn;
}

}  // namespace

void StartTrimController()
{
    ResetTrimMachine(machine);
    missingStickText[0] = '\0';
    const TrimOptions& options = CurrentTrimOptions();
    config = ConfigOf(options);
    trimButton = TrimButtonOnItsStick(options);
    // An aircraft loaded before this start (an earlier start in this process) is still the one
    // the host flies.
    Step(AircraftLoadedInput(CurrentTrimParameters().trimLimit));
}

void StopTrimController()
{
    Step(StopInput());
    trimButton = kNoButton;
}

void TrimOptionsChanged()
{
    config = ConfigOf(CurrentTrimOptions());
}

void TrimTick()
{
    Step(TickInput());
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
    Step(TrimButtonCommandInput(JoystickCount() > 0));
}

void TrimAircraftLoaded(double usableTrimLimit)
{
    Step(AircraftLoadedInput(usableTrimLimit));
}
