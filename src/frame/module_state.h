// The frame's record: the module's instance and what it replaced in the host, so that it can pass
// everything on and give it back at stop. Start and stop write it; the entry points read it.
#pragma once
#include "../base/host_protocol.h"

struct ModuleState {
    HINSTANCE instanceHandle;
    HostNotifyHandlerFn savedNotifyHandler;
    WNDPROC savedWindowProc;
    HWND hostWindow;
    bool notifyHandlerInstalled;     // the host's notification slot holds the module's handler
    // After stop, when another module had hooked in after this one: the module's procedure and
    // handler stay where they are and only pass everything on.
    bool passingThrough;
};

const ModuleState& CurrentModuleState();
