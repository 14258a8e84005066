// The joysticks attached when the module starts, read through DirectInput 7: one record per
// device, filled once by DirectInputInit in DirectInput's enumeration order (the slot is the
// device index of a ButtonCode), read by the trim controller on its ticks.
#pragma once
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0700
#endif
#include <windows.h>

#include <dinput.h>

#include "button_code.h"

constexpr int kJoystickNameSize = 256;

struct Joystick {
    char name[kJoystickNameSize];    // the instance name, cut to 255 characters
    GUID instance;                   // DirectInput's name for it in this enumeration (it goes with
                                     // the port, so it identifies nothing across a restart)
    IDirectInputDeviceA* device;
    DIJOYSTATE2 state;               // the state last read
    bool acquireAsked;               // Acquire was called since the set-up
    // A failure is logged once, at the first failed read or Acquire after a successful read:
    // a device fails every read while the simulator is in the background.
    bool readFailureLogged;
    bool acquireFailureLogged;
    bool captureStarted;             // its state at the start of the running capture is known
};

// Fills the table with the joysticks attached now, bound to the host's main window (the devices
// can be acquired only while it is in the foreground). instance: the module's own.
void DirectInputInit(HINSTANCE instance, HWND hostWindow);
// Unacquires and releases the stored devices and empties the table (at stop).
void ReleaseJoysticks();

int JoystickCount();
// The whole instance name of a device, or null for a slot outside the table.
const char* JoystickName(int slot);
// The slot of the attached device with that name: preferredSlot when its device has the name (two
// identical sticks share a name), else the first in enumeration order; -1 when none has it.
// Both names are compared in the form the settings file keeps (CopySettingValue).
int FindJoystickByName(const char* name, int preferredSlot);

// Reads a device's state into its record: 1 when it was read, 0 when not (then Acquire is asked).
int PollJoystick(int slot);
// Reads the code's device (only for a code that names a button of the table) and answers whether
// the button is down.
bool IsButtonPressed(ButtonCode code);
void GetButtonName(char* buffer, int size, ButtonCode code);

// A capture of a new trim button begins (again): the next successful read of each device is its
// starting state, and only a button that goes down after that counts.
void StartButtonCapture();
// One tick of a capture: reads each device once, in order, up to the first that shows a new
// press; answers that button, or kNoButton.
ButtonCode PollForAnyButton();
