// Where the module hooks into the host: its procedure in the main window's chain and its handler in
// the host's notification slot, put in at start and given back at stop only where they still hold
// the module's own (another module that hooked in after it would be cut out otherwise).
#pragma once
#include <windows.h>

#include "../base/host_protocol.h"

struct HookState {
    HWND hostWindow;                     // the host's main window, or null
    WNDPROC moduleWindowProc;            // the module's own procedure and handler
    HostNotifyHandlerFn moduleNotifyHandler;
    WNDPROC savedWindowProc;             // what the window had before the module's procedure
    HostNotifyHandlerFn savedNotifyHandler;    // what the slot held before the module's handler
    bool windowProcInstalled;            // the window's procedure chain holds the module's procedure
    bool notifyHandlerInstalled;         // the host's notification slot holds the module's handler
    // After a stop that found another module hooked in after this one: the module's procedure and
    // handler stay where they are and only pass everything on, for the rest of the process.
    bool passingThrough;
};

const HookState& CurrentHooks();

// Finds the host's main window and puts the module's procedure in front of its own. False, with
// the warning box the pilot sees, when the window is missing or cannot be hooked: the module then
// stays inert.
bool HookHostWindow(WNDPROC moduleProcedure);
// Puts the module's handler into the host's notification slot (a host without the table: logged).
void HookNotifications(HostNotifyHandlerFn moduleHandler);
// The module's code stays loaded for the rest of the process (logged when it cannot).
void PinModule();
// Gives back what still holds the module's own; where another module holds it, the module stays
// in place passing everything on, and its code stays loaded.
void GiveBackHooks();
