// The stand-in host: a small program that plays the flight simulator for a module. It owns a
// main window of class "FS98MAIN" with a menu bar, loads modules through their two exported
// records, hands them the three service tables and the notification slot, keeps the simulator
// variables the trim needs, applies the trim events as the simulator does, keeps the x87 FPU
// control word it is given for every call into a module, and records every event, on-screen
// text, notification and message box that the modules cause.
//
// This is the one header that the tests and the script runner include. The host is a few rooms,
// each with one job and its own state, and this header offers all of them:
//
//   modules.h        the modules: one list in load order, the first module index 0; load, start,
//                    stop, unload, the modules of a folder, the check for a hook left behind
//   window.h         the main window, its menu bar, the messages sent to it, the message loop,
//                    the foreground window
//   host_dialog.h    the host's own modal settings dialog (Options > Settings...)
//   services.h       variables, events, notifications, the host's own trim and handler
//   fpu_policy.h     the x87 control word around each call into a module
//   records.h        what the host saw, and the trace
//   message_boxes.h  boxes read back and answered
//   joysticks.h      the scriptable DirectInput
//
// One host per process; every function runs on the thread that created the main window. The
// tools beside the host (aircraft files, import patches, screenshots, menu readers, text files,
// the driver of a modal dialog) are in support/, the script runner and its commands in script/.
#pragma once
#include "fpu_policy.h"
#include "host_dialog.h"
#include "joysticks.h"
#include "message_boxes.h"
#include "modules.h"
#include "records.h"
#include "services.h"
#include "window.h"
