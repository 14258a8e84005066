// The joysticks attached when the module starts, read through DirectInput 7.
#pragma once
#ifndef DIRECTINPUT_VERSION
#define DIRECTINPUT_VERSION 0x0700
#endif
#include <windows.h>

#include <dinput.h>

#include "button_code.h"

constexpr int kJoystickNameSize = 256;

struct JoystickTable {
    int32_t count;    // slots 0 to count - 1 hold usable devices, in enumeration order
    char names[kMaxJoysticks][kJoystickNameSize];
    IDirectInputDeviceA* devices[kMaxJoysticks];
    DIJOYSTATE2 states[kMaxJoysticks];    // the state last read from each device
};

// Fills the table with the joysticks attached now, bound to the host's main window (the devices
// can be acquired only while it is in the foreground). instance: the module's own.
void DirectInputInit(HINSTANCE instance, HWND hostWindow);
BOOL CALLBACK EnumJoystickCallback(const DIDEVICEINSTANCEA* instance, void* context);
// The number of usable joysticks in the table.
int JoystickCount();
int PollJoystick(int device);
bool IsButtonPressed(ButtonCode code);
void GetButtonName(char* buffer, int size, ButtonCode code);
ButtonCode PollForAnyButton();
// Unacquires and releases the stored devices and empties the table (at shutdown).
void ReleaseJoysticks();
