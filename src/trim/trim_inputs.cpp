/*
 * Builds each TrimInput that StepTrimMachine consumes. Every constructor starts from Input, which
 * gives the defaults. With sets the one member a kind carries, through a pointer to that member.
 * ChooseButtonInput is shared by the menu's and the dialog's captures, which differ only in
 * answerTo and in the buttons the dialog holds.
 */
#include "trim_inputs.h"

#include <string.h>

namespace {

// An input of this kind with nothing else in it: no buttons, the trim role, answers to the menu.
TrimInput Input(TrimInputKind kind)
{
    TrimInput input;
    // Zeroes every member and the padding, so flags such as joystickAttached and chooseNone start
    // false. kNoButton is then written into each slot rather than assumed to equal the zero left
    // here.
    memset(&input, 0, sizeof input);
    input.kind = kind;
    input.role = TrimButtonRole::Trim;
    input.answerTo = CaptureFor::SettingsFile;
    for (ButtonCode& button : input.buttons)
        button = kNoButton;
    return input;
}

// An input of this kind that carries one value.
template <typename Field, typename Value>
TrimInput With(TrimInputKind kind, Field TrimInput::*field, const Value& value)
{
    TrimInput input = Input(kind);
    // For example, With(TrimInputKind::Wheel, &TrimInput::wheel, message) leaves input.wheel ==
    // message and the rest as Input set it.
    input.*field = value;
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

TrimInput TickInput() { return Input(TrimInputKind::Tick); }
TrimInput EscapeInput() { return Input(TrimInputKind::Escape); }
TrimInput StopInput() { return Input(TrimInputKind::Stop); }
TrimInput SticksReboundInput() { return Input(TrimInputKind::SticksRebound); }
TrimInput DialogOpensInput() { return Input(TrimInputKind::DialogOpens); }
TrimInput RunTakeoffCommandInput() { return Input(TrimInputKind::RunTakeoffCommand); }

TrimInput StartInput(const SavedButton (&saved)[kButtonRoleCount], const AircraftInUse& aircraft)
{
    TrimInput input = With(TrimInputKind::Start, &TrimInput::aircraft, aircraft);
    // The array decays to a pointer to the caller's saved buttons, so that array must outlive the
    // input's use by Start.
    input.savedButtons = saved;
    return input;
}

TrimInput HostEventInput(int32_t event)
{
    return With(TrimInputKind::HostEvent, &TrimInput::hostEvent, event);
}

TrimInput WheelInput(int32_t delta, bool modifiers, int32_t messageTime)
{
    // The order is delta, modifiers, time. Wheel compares time with the last message it saw, to
    // drop a repeat.
    const WheelMessage message = {delta, modifiers, messageTime};
    return With(TrimInputKind::Wheel, &TrimInput::wheel, message);
}

TrimInput ButtonCommandInput(TrimButtonRole role, bool joystickAttached)
{
    return ChooseButtonInput(role, joystickAttached, CaptureFor::SettingsFile);
}

TrimInput DialogCaptureInput(TrimButtonRole role, bool joystickAttached,
                             const ButtonCode (&held)[kButtonRoleCount])
{
    TrimInput input = ChooseButtonInput(role, joystickAttached, CaptureFor::Dialog);
    // The held buttons become the capture's taken list, so a press on another role's held button
    // is refused.
    memcpy(input.buttons, held, sizeof input.buttons);
    return input;
}

TrimInput SaveTakeoffCommandInput(CaptureFor answerTo)
{
    return With(TrimInputKind::SaveTakeoffCommand, &TrimInput::answerTo, answerTo);
}

TrimInput AircraftLoadedInput(const AircraftInUse& aircraft)
{
    return With(TrimInputKind::AircraftLoaded, &TrimInput::aircraft, aircraft);
}

TrimInput DialogCaptureEndInput(bool chooseNone)
{
    return With(TrimInputKind::DialogCaptureEnd, &TrimInput::chooseNone, chooseNone);
}

TrimInput UseButtonsInput(const ButtonCode (&buttons)[kButtonRoleCount])
{
    TrimInput input = Input(TrimInputKind::UseButtons);
    memcpy(input.buttons, buttons, sizeof input.buttons);
    return input;
}
