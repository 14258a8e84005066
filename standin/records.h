// What the stand-in host saw, kept for the tests and the script to read back: the events and
// texts the modules sent, the notifications and messages that reached the host itself, the
// message boxes shown, the modules' life calls, FPU control words that came back changed, hooks
// left pointing into code that is gone. And the trace: one printed line per host-side happening.
#pragma once
#include <windows.h>

#include <stdint.h>
#include <stdio.h>

#include <string>
#include <vector>

namespace standin {

struct SentEvent {
    int32_t event;
    int32_t value;
    double trimAfter;    // VarTrimDeflection once the host applied the event, radians
};

struct ShownText {
    std::string text;
    int32_t hostMode;
    int32_t flag;
    int32_t reserved;
};

struct MessageBoxSeen {
    std::string text;
    std::string caption;
    uint32_t style;    // MB_ICON* | MB_OK... as read back from the box the platform showed
};

struct NotificationSeen {    // notifications that reached the host's own handler
    int32_t kind;
    int32_t code;
};

// A call into a module that came back with another FPU control word than it went in with, or
// than the host's services left during the call.
struct FpuChange {
    std::string call;         // "message 0x0014", "notification 8 65615", "InitModule x.dll", ...
    uint16_t calledWith;
    uint16_t expected;        // calledWith, or the word a host service left during the call
    uint16_t returnedWith;
};

// A hook left pointing into no loaded module after a module was stopped or unloaded: the next
// message or notification would run code that is gone.
struct LeftHook {
    std::string after;        // the call after which it was seen: "DeinitModule a.dll", "unload a.dll"
    std::string hook;         // "window procedure" or "notification slot"
};

// A host service as a module called it, with the FPU control word the service found.
struct ServiceFpu {
    std::string service;      // "ReadVariable 782", "SendEvent 65706", "ShowText"
    uint16_t controlWord;
};

struct Records {
    std::vector<SentEvent> events;
    std::vector<ShownText> texts;
    std::vector<MessageBoxSeen> boxes;
    std::vector<NotificationSeen> notifications;
    uint64_t hostMessages = 0;     // messages that reached the host's own window procedure
    UINT lastHostMessage = 0;
    WPARAM lastHostWParam = 0;
    LPARAM lastHostLParam = 0;
    uint64_t hostTimerMessages = 0;
    uint64_t hostCommandMessages = 0;
    uint64_t hostNcPaintMessages = 0;
    // Counted also while recording is off (SetRecording).
    uint64_t eventCount = 0;
    uint64_t textCount = 0;
    uint64_t notificationCount = 0;    // that reached the host's own handler
    // The modules' life: "load a.dll", "InitModule a.dll", "DeinitModule a.dll", "unload a.dll".
    std::vector<std::string> moduleCalls;
    std::vector<FpuChange> fpuChanges;
    uint64_t fpuChangeCount = 0;       // counted also while recording is off
    std::vector<ServiceFpu> serviceFpuWords;
    std::vector<LeftHook> leftHooks;   // always recorded, once for each address left
    // How the host's own settings dialog closed, each time: IDOK or IDCANCEL.
    std::vector<INT_PTR> hostDialogResults;
};

Records& Recorded();
void ClearRecords();
// Recording of events, on-screen texts and notifications, on by default. Long runs (soak,
// no-heap and benchmark programs) switch it off so the records neither grow without bound nor
// allocate while the module is measured; the message counters and message boxes still count.
void SetRecording(bool on);
bool Recording();

// The simulator's name of a host event ("EventTrimSet"), "event" for one the host has no name for.
const char* EventName(int32_t event);

// Prints one line per host-side happening (events, texts, boxes, notifications, module calls)
// when set, each with the milliseconds since the trace began.
void SetTrace(FILE* stream);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The trace's clock starts with the first window or module, unless SetTrace started it.
void StartTraceClock();

}  // namespace standin
