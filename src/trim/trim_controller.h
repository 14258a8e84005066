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
// A key event of the host. True: pass it on; false: taken over.
bool TrimKeyEvent(int32_t event);
// A wheel message of the host's main window. True: pass it on; false: consumed.
bool TrimWheel(int32_t delta, bool modifiers, int32_t messageTime);
// Esc went down on the host's main window. True: pass it on; false: consumed.
bool TrimEscape();
// The menu commands that choose a role's button, and Save Current Trim.
void TrimButtonCommand(TrimButtonRole role);
void SaveCurrentTrimCommand();
// The host loaded an aircraft.
void TrimAircraftLoaded(const AircraftInUse& aircraft);
