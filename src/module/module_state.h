// The module-wide record of the frame: who the module is, where its files are, and what it
// replaced in the host. Only the lifecycle code writes it; everything else reads it.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "host_protocol.h"

constexpr int kPathSize = 260;

struct ModuleState {
    HINSTANCE instanceHandle;
    char moduleName[kPathSize];
    char settingsPath[kPathSize];    // empty when it could not be built: no settings file
    char logPath[kPathSize];         // empty when it could not be built: no log
    FILE* logStream;                 // null while logging is off
    HostNotifyHandlerFn savedNotifyHandler;
    WNDPROC savedWindowProc;
    HWND hostWindow;
    bool notifyHandlerInstalled;     // the host's notification slot holds the module's handler
};

extern ModuleState moduleState;
