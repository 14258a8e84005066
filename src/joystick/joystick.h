// The joysticks attached when the module starts, read through DirectInput 7: one record per
// device, filled once at start in DirectInput's enumeration order (the slot is the device index of
// a ButtonCode), read by the trim on its ticks. This header is free of the platform; the set-up,
// which needs the module's instance and the host's window, is in joystick_setup.h.
#pragma once
#include "button_code.h"
#include "stick_names.h"

// Unacquires and releases the stored devices and empties the table (at stop).
void ReleaseJoysticks();

int JoystickCount();
// The whole instance name of a device, or null for a slot outside the table.
const char* JoystickName(int slot);
// The names of the sticks attached at start: those read, and those past the eighth.
const StickNames& AttachedSticks();

// Reads a device's state into its record: 1 when it was read, 0 when not (then Acquire is asked).
// Between BeginJoystickTick and EndJoystickTick a device is read once: a second poll answers
// what the first read gave.
int PollJoystick(int slot);
// A tick begins. The first tick after the set-up and after the devices were bound to another
// window reads every device once, so that each is acquired before a capture needs it.
void BeginJoystickTick();
void EndJoystickTick();
// Reads the code's device and answers what it tells of the button or hat direction: Up for
// kNoButton, Unknown when the device could not be read or the code names none of the table. A
// hat the stick lacks (GetCapabilities counted fewer, or failed) reads Up, and the log says so
// once per stick.
ButtonRead ReadButton(ButtonCode code);

// A capture of a new button begins (again): each device is read now, and that read, or else the
// device's next successful one, is its starting state; only a button that goes down, or a hat
// direction newly rested on, after that counts.
void StartButtonCapture();
// One tick of a capture: reads each device once, in order, up to the first that shows a new
// press; answers that button or hat direction, or kNoButton.
ButtonCode PollForAnyButton();
