// The trim controller: trim button holds, trim keys in fixed steps, mouse-wheel trim, and the
// capture of a new trim button. Its options are the saved ones (trim_settings.h); this is what it
// keeps while it runs.
#pragma once
#include <windows.h>

#include <stdint.h>

#include "../joystick/button_code.h"

struct TrimRunState {
    ButtonCode trimButton;     // the button in use: the saved one, on its device as attached now
    uint8_t capturing;
    uint8_t holding;
    uint8_t holdSent;          // the running hold sent a command
    double elevatorAtPress;    // radians
    double trimAtPress;        // radians
    int32_t pendingKeyEvent;   // a taken-over trim key event, 0 for none; one slot, not a queue
    int32_t lastWheelTime;
    int32_t lastHoldCommand;   // the last EventTrimHoldSet value of the running hold
};

const TrimRunState& CurrentTrimRunState();
void SetTrimButton(ButtonCode code);
// The next newly pressed joystick button becomes the trim button; a running hold ends.
void StartTrimButtonCapture();
// A new aircraft: a running hold ends without a command, since the deflections it began with are
// the old aircraft's; a trim key taken over during it is dropped, as at any end of a hold.
void EndHoldForNewAircraft();

void TrimTick();
// A key went down on the simulator's main window. True: pass it on; false: consumed.
bool TrimKeyDown(WPARAM key);
// A wheel message of the simulator's main window. True: pass it on; false: consumed.
bool TrimWheel(WPARAM wParam);
// True: pass the key event on; false: taken over.
bool TrimKeyFilter(int32_t event);
