// The neighbour module's record: what the stand-in host (and its tests) read and set in a loaded
// neighbour.dll, found there with GetProcAddress(module, "NeighbourState").
#pragma once
#include <stdint.h>

// Its menu entry: "&Neighbour" under the menu bar's "&Modules" popup, with a command id of its own.
constexpr int32_t kNeighbourCommandId = 40111;
constexpr char kNeighbourMenuText[] = "&Neighbour";
constexpr char kModulesMenuText[] = "&Modules";

struct NeighbourRecord {
    uint32_t messages;         // messages its window procedure saw
    uint32_t notifications;    // notifications its handler saw
    uint32_t ncPaints;         // WM_NCPAINT among the messages
    uint32_t commands;         // its own menu command, answered and not passed on
    uint32_t lastMessage;
    int32_t lastNotifyKind;
    int32_t lastNotifyCode;
    uint32_t initCalls;
    uint32_t deinitCalls;
    uint32_t windowHooked;     // InitModule put its procedure on the window (the old one saved)
    uint32_t slotHooked;       // InitModule put its handler in the slot (the old one saved)
    uint16_t leaveControlWord; // nonzero: loaded into the x87 FPU before every return to the host,
                               // as a module that changes the host's floating-point state does
    uint16_t reserved;
};
