// The trim controller: the trim machine wired to the host, the joysticks and the settings file. It
// reads what the machine asks (the host's variables, the buttons' states, a capture's new press,
// the aircraft's take-off trim), writes what the machine saves, and carries out what the machine
// answers (send the event, show the text, log). The frame hands it the inputs, decoded from the
// host's messages and notifications, and what the aircraft layer read of each aircraft.
#pragma once
#include <stdint.h>

#include "button_roles.h"
#include "trim_machine.h"

// A fresh machine for a start: the saved options, the saved buttons on their sticks, the aircraft
// the module knows now.
void StartTrimController(const AircraftInUse& aircraft);
// Ends whatever the trim was doing.
void StopTrimController();
// A menu switch changed the saved options.
void TrimOptionsChanged();

void TrimTick();
// A key event of the host (its trim keys among them). True: pass it on; false: taken over.
bool TrimHostEvent(int32_t event);
// A wheel message of the host's main window. True: pass it on; false: consumed.
bool TrimWheel(int32_t delta, bool modifiers, int32_t messageTime);
// Esc went down on the host's main window. True: pass it on; false: consumed.
bool TrimEscape();
// The menu commands that choose a role's button, and Save Current Trim (from the menu, or from the
// settings dialog, which then hears its answer).
void TrimButtonCommand(TrimButtonRole role);
void SaveCurrentTrimCommand(CaptureFor answerTo = CaptureFor::SettingsFile);
// Run to Take-off Trim, from the menu: as a press of the take-off trim button.
void RunTakeoffTrimCommand();
// The host loaded an aircraft.
void TrimAircraftLoaded(const AircraftInUse& aircraft);

// The settings dialog, while it is open, hears what the trim answers it.
class TrimDialogListener {
public:
    // What its capture did, or a command's answer, with the text for its line.
    virtual void Answer(const TrimDialogAnswer& answer) = 0;

protected:
    ~TrimDialogListener() = default;
};
// The dialog that hears the trim's answers; null when none is open.
void SetTrimDialogListener(TrimDialogListener* listener);
void TrimDialogOpens();
// The module bound the joysticks to another window (the settings dialog's, or the host's again).
void TrimSticksRebound();
// A capture for the dialog: the buttons as it holds them, one per role.
void TrimDialogCapture(TrimButtonRole role, const ButtonCode (&held)[kButtonRoleCount]);
// The dialog ends its capture: with none chosen (Delete), or with nothing.
void TrimDialogCaptureEnd(bool chooseNone);
// The dialog's OK: these buttons are in use from now on, one per role (the dialog saved them).
void TrimUseButtons(const ButtonCode (&buttons)[kButtonRoleCount]);
// The buttons in use, one per role.
void TrimButtonsInUse(ButtonCode (&buttons)[kButtonRoleCount]);
