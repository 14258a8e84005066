#include "trim_inputs.h"

#include <string.h>

namespace {

TrimInput Input(TrimInputKind kind)
{
    TrimInput input;
    memset(&input, 0, sizeof input);
    input.kind = kind;
    input.role = TrimButtonRole::Trim;
    input.answerTo = CaptureFor::SettingsFile;
    for (ButtonCode& button : input.buttons)
        button = kNoButton;
    return input;
}

TrimInput ChooseButtonInput(TrimButtonRole role, bool joystickAttached, CaptureFor answerTo)
{
    TrimInput input = Input(TrimInputKind::ChooseButton);
    input.role = role;
    input.joystickAttached = joystickAttached;
    input.answerTo = answerTo;
    return input;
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

TrimInput HostEventInput(int32_t event)
{
    TrimInput input = Input(TrimInputKind::HostEvent);
    input.hostEvent = event;
    return input;
}

TrimInput WheelInput(int32_t delta, bool modifiers, int32_t messageTime)
{
    TrimInput input = Input(TrimInputKind::Wheel);
    input.wheel = {delta, modifiers, messageTime};
    return input;
}

TrimInput ButtonCommandInput(TrimButtonRole role, bool joystickAttached)
{
    return ChooseButtonInput(role, joystickAttached, CaptureFor::SettingsFile);
}

TrimInput DialogCaptureInput(TrimButtonRole role, bool joystickAttached,
                             const ButtonCode (&held)[kButtonRoleCount])
{
    TrimInput input = ChooseButtonInput(role, joystickAttached, CaptureFor::Dialog);
    memcpy(input.buttons, held, sizeof input.buttons);
    return input;
}

TrimInput SaveTakeoffCommandInput(CaptureFor answerTo)
{
    TrimInput input = Input(TrimInputKind::SaveTakeoffCommand);
    input.answerTo = answerTo;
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

TrimInput DialogCaptureEndInput(bool chooseNone)
{
    TrimInput input = Input(TrimInputKind::DialogCaptureEnd);
    input.chooseNone = chooseNone;
    return input;
}

TrimInput UseButtonsInput(const ButtonCode (&buttons)[kButtonRoleCount])
{
    TrimInput input = Input(TrimInputKind::UseButtons);
    memcpy(input.buttons, buttons, sizeof input.buttons);
    return input;
}
