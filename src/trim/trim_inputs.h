// The inputs of the trim machine, one constructor each: what the frame, the settings dialog and
// the tests hand the machine.
#pragma once
#include <stdint.h>

#include "trim_machine.h"

TrimInput StartInput(const SavedButton (&saved)[kButtonRoleCount], const AircraftInUse& aircraft);
TrimInput TickInput();
// A key event of the host (its trim keys, or any other event).
TrimInput HostEventInput(int32_t event);
TrimInput WheelInput(int32_t delta, bool modifiers, int32_t messageTime);
// A menu command that chooses a role's button: a capture whose choice goes to the settings file.
TrimInput ButtonCommandInput(TrimButtonRole role, bool joystickAttached);
// The settings dialog chooses a role's button: a capture whose choice goes to the dialog, which
// holds these buttons, one per role (chosen there, or else in use).
TrimInput DialogCaptureInput(TrimButtonRole role, bool joystickAttached,
                             const ButtonCode (&held)[kButtonRoleCount]);
TrimInput SaveTakeoffCommandInput(CaptureFor answerTo = CaptureFor::SettingsFile);
// Take-off Trim > Run to Take-off Trim.
TrimInput RunTakeoffCommandInput();
TrimInput EscapeInput();
TrimInput AircraftLoadedInput(const AircraftInUse& aircraft);
TrimInput StopInput();
TrimInput SticksReboundInput();
TrimInput DialogOpensInput();
TrimInput DialogCaptureEndInput(bool chooseNone);
TrimInput UseButtonsInput(const ButtonCode (&buttons)[kButtonRoleCount]);
