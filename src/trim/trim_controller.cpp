/*
 * Drives the trim state machine from the module's events. Each entry point turns its event into a
 * TrimInput, and Step passes that input through StepTrimMachine together with the saved options in
 * config and the HostTrim adapter. Step then carries out the outputs: log lines, a capture start,
 * a host event, on-screen text and a dialog answer. StartTrimController builds the tick input and
 * config that later calls use. Entry points that return bool report whether the host should go on
 * handling the event.
 */
#include "trim_controller.h"

#include "../base/angles.h"
#include "../base/clock.h"
#include "../base/host_protocol.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../base/module_files.h"
#include "../joystick/joystick.h"
#include "takeoff_trims.h"
#include "trim_inputs.h"
#include "trim_math.h"
#include "trim_settings.h"

namespace {

// The one machine that every entry point steps; HostTrim reads the loaded aircraft's flight model
// and title from it.
TrimMachine machine;
// The saved options the machine decides with.
TrimConfig config;

// The host, the joysticks and the settings file as the machine asks for them.
class HostTrim final : public TrimHost {
public:
    bool TrimInhibited() override { return IsTrimInhibited(); }
    ButtonRead ReadButton(ButtonCode code) override { return ::ReadButton(code); }
    double ElevatorDeflection() override { return ReadVariable(VarElevatorDeflection); }
    double TrimDeflection() override { return ReadVariable(VarTrimDeflection); }
    TakeoffTrimReading TakeoffTrim() override
    {
        return ReadTakeoffTrimOf(machine.aircraftFlightModel, machine.aircraftTitle);
    }
    int32_t ClockMs() override { return ClockMilliseconds(); }
    ButtonCode NewPress() override { return PollForAnyButton(); }
    const StickNames& Sticks() override { return AttachedSticks(); }
    // The machine sees a single result: Written only when both the button code and its stick's
    // name were saved, and CannotWrite otherwise.
    SaveResult SaveButton(TrimButtonRole role, ButtonCode code, const char* stickName) override
    {
        ButtonSaved saved = ::SaveButton(role, code, stickName);
        return saved.code && saved.stick ? SaveResult::Written : SaveResult::CannotWrite;
    }
    SaveResult SaveTakeoffTrim(double degrees) override
    {
        return SaveTakeoffTrimOf(machine.aircraftFlightModel, machine.aircraftTitle, degrees);
    }
};

HostTrim host;
// Every tick is the same input: made once, at start.
TrimInput tickInput;
// Stays null until SetTrimDialogListener is called; while it is null, dialog answers are dropped.
TrimDialogListener* dialogListener = nullptr;

// Turns the saved options into the machine's units. The flags come from nonzero integers, the step
// and wheel rates from trimStepDegrees, and the run rate from degrees into radians per second.
void Configure(const TrimOptions& options)
{
    config.adjustTrimIncrements = options.adjustTrimIncrements != 0;
    config.trimWithMouseWheel = options.trimWithMouseWheel != 0;
    config.showTrimPosition = options.showTrimPosition != 0;
    config.stepRadians = StepRadians(options.trimStepDegrees);
    config.wheelRadiansPerUnit = WheelRadiansPerUnit(options.trimStepDegrees);
    config.runRadiansPerSecond = DegreesToRadians(options.trimRateDegreesPerSecond);
    config.settingsPath = CurrentModuleFiles().settingsPath;
}

// One input through the machine, and what it answered done.
bool Step(const TrimInput& input)
{
    TrimOutputs outputs;
    // StepTrimMachine fills outputs, and the lines below act on each part it set, in this order.
    StepTrimMachine(machine, config, input, host, outputs);
    for (int i = 0; i < outputs.logLineCount; ++i)
        LogMessage("%s", outputs.logLines[i]);
    if (outputs.captureBegins)
        StartButtonCapture();
    if (outputs.sendEvent)
        SendEvent(outputs.event, outputs.value);
    if (outputs.textAction == TrimTextAction::Show)
        ShowText(outputs.text, outputs.textMode);
    else if (outputs.textAction == TrimTextAction::Clear)
        ShowText(nullptr, outputs.textMode);
    if (dialogListener && outputs.dialog.kind != TrimDialogAnswer::None)
        dialogListener->Answer(outputs.dialog);
    // Whether the host should still receive the input; the entry points that return bool answer
    // with it.
    return outputs.passOn;
}

}  // namespace

void StartTrimController(const AircraftInUse& aircraft)
{
    tickInput = TickInput();
    const TrimOptions& options = CurrentTrimOptions();
    Configure(options);
    // Each role's saved code and a pointer to its stick name, taken from the options through the
    // role record's settings keys and placed at the role's index.
    SavedButton saved[kButtonRoleCount];
    for (const ButtonRoleRecord& record : kButtonRoles) {
        saved[RoleIndex(record.role)] = {
            SettingField<ButtonCode>(kTrimSettingKeys[record.codeSetting], &options),
            &SettingField<char>(kTrimSettingKeys[record.stickSetting], &options)};
    }
    Step(StartInput(saved, aircraft));
}

void StopTrimController()
{
    Step(StopInput());
}

// Only config changes here; the buttons in use and the machine's state are left as they are.
void TrimOptionsChanged()
{
    Configure(CurrentTrimOptions());
}

void TrimTick()
{
    // Two buttons on one stick: one read of it serves both.
    BeginJoystickTick();
    // The input carries nothing that differs from tick to tick; the machine reads whatever changes
    // through host.
    Step(tickInput);
    // Closes the shared joystick read begun above, after the machine has read its buttons.
    EndJoystickTick();
}

bool TrimHostEvent(int32_t event)
{
    return Step(HostEventInput(event));
}

bool TrimWheel(int32_t delta, bool modifiers, int32_t messageTime)
{
    return Step(WheelInput(delta, modifiers, messageTime));
}

bool TrimEscape()
{
    return Step(EscapeInput());
}

void TrimButtonCommand(TrimButtonRole role)
{
    // Whether any joystick is attached is sampled now and handed to the machine along with the
    // command.
    Step(ButtonCommandInput(role, JoystickCount() > 0));
}

void SaveCurrentTrimCommand(CaptureFor answerTo)
{
    Step(SaveTakeoffCommandInput(answerTo));
}

void RunTakeoffTrimCommand()
{
    Step(RunTakeoffCommandInput());
}

void TrimAircraftLoaded(const AircraftInUse& aircraft)
{
    Step(AircraftLoadedInput(aircraft));
}

void SetTrimDialogListener(TrimDialogListener* listener)
{
    // Passing null stops dialog answers from being delivered.
    dialogListener = listener;
}

void TrimSticksRebound()
{
    Step(SticksReboundInput());
}

void TrimDialogOpens()
{
    Step(DialogOpensInput());
}

void TrimDialogCapture(TrimButtonRole role, const ButtonCode (&held)[kButtonRoleCount])
{
    Step(DialogCaptureInput(role, JoystickCount() > 0, held));
}

void TrimDialogCaptureEnd(bool chooseNone)
{
    Step(DialogCaptureEndInput(chooseNone));
}

void TrimUseButtons(const ButtonCode (&buttons)[kButtonRoleCount])
{
    Step(UseButtonsInput(buttons));
}

void TrimButtonsInUse(ButtonCode (&buttons)[kButtonRoleCount])
{
    // Copies the machine's current button for each role, in role index order.
    for (int role = 0; role < kButtonRoleCount; ++role)
        buttons[role] = machine.buttons[role];
}
