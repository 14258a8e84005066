// The frame's record: the module's instance and what it replaced in the host, so that it can pass
// everything on and give it back at stop. Start and stop write it; the entry points read it.
#pragma once
#include <windows.h>

#include "../base/host_protocol.h"

struct ModuleState {
    HINSTANCE instanceHandle;
    HostNotifyHandlerFn savedNotifyHandler;
    WNDPROC savedWindowProc;
    HWND hostWindow;
    bool started;                    // from InitModule to DeinitModule, whatever the start found
    bool windowProcInstalled;        // the window's procedure chain holds the module's procedure
    bool notifyHandlerInstalled;     // the host's notification slot holds the module's handler
    bool tickTimerSet;               // the tick timer runs on hostWindow
    // After a stop that found another module hooked in after this one: the module's procedure and
    // handler stay where they are and only pass everything on, for the rest of the process.
    bool passingThrough;
};

const ModuleState& CurrentModuleState();
