// The trim controller: the trim machine wired to the host, the joysticks and the settings. It
// gathers what each input needs (the host's variables, the buttons' states, a capture's new
// press, the aircraft's take-off trim) and does what the machine answers (send the event, show the
// text, save a captured button or a take-off trim, log). The frame hands it the inputs, decoded
// from the host's messages and notifications.
#pragma once
#include <stdint.h>

// A fresh machine for a start: the saved options, the saved buttons on their sticks, the aircraft
// the module knows now.
void StartTrimController();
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
// The menu commands Trim Button..., Take-off Trim > Button... and Save Current Trim.
void TrimButtonCommand();
void TakeoffTrimButtonCommand();
void SaveCurrentTrimCommand();
// The host loaded an aircraft; its usable trim limit, in radians (0 for none), and its title.
void TrimAircraftLoaded(double usableTrimLimit, const char* title);
