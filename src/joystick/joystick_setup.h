// The set-up of the joystick table at start.
#pragma once
#include <windows.h>

// Fills the table with the joysticks attached now (the first eight; each further one is logged
// and its name kept), bound to the host's main window (the devices can be acquired only while it
// is in the foreground). instance: the module's own.
void DirectInputInit(HINSTANCE instance, HWND hostWindow);
// The devices read through this window from now on (the host's main window, or a dialog of the
// module's while it is in front): each is unacquired, bound to the window, and acquired again at
// its next read.
void BindJoysticksTo(HWND window);
