// The module's two entry points while the host runs: its procedure on the host's main window and
// its handler in the host's notification chain. Each hands its work to the subsystem it belongs
// to and passes everything on to what the host had before.
#pragma once
#include <windows.h>

#include <stdint.h>

#include "../base/host_protocol.h"
#include "../trim/trim_machine.h"

LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
int32_t HOST_API ModuleNotifyHandler(int32_t kind, int32_t code, void* record);

// The aircraft the host flies, as the aircraft layer read it, for the trim.
AircraftInUse LoadedAircraft();
