// The trim controller: trim button holds, trim keys in fixed steps, mouse-wheel trim, and the
// capture of a new trim button.
#pragma once
#include <windows.h>

#include <stdint.h>

#include "../joystick/button_code.h"

struct TrimState {
    ButtonCode trimButton;
    uint8_t adjustTrimIncrements;
    uint8_t trimWithMouseWheel;
    uint8_t capturing;
    int32_t lastWheelTime;
    uint8_t holding;
    double elevatorAtPress;    // radians
    double trimAtPress;        // radians
    int32_t pendingKeyEvent;   // a taken-over trim key event, 0 for none; one slot, not a queue
};

const TrimState& CurrentTrimState();
// The options, as read at start or switched from the menu.
void SetTrimButton(ButtonCode code);
void SetAdjustTrimIncrements(bool on);
void SetTrimWithMouseWheel(bool on);
// The next newly pressed joystick button becomes the trim button; a running hold ends.
void StartTrimButtonCapture();

// A new aircraft: a running hold ends without a command, since the deflections it began with are
// the old aircraft's; a trim key taken over during it is dropped, as at any end of a hold.
void EndHoldForNewAircraft();

void TrimTick();
// True: pass the message on to the simulator; false: consumed.
bool TrimMessageFilter(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// True: pass the key event on; false: taken over.
bool TrimKeyFilter(int32_t event);
