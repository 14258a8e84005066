// The stand-in host: a small program that plays the flight simulator for a module. It owns a
// main window of class "FS98MAIN" with a menu bar, loads a module through its two exported
// records, hands it the three service tables and the notification slot, keeps the simulator
// variables the trim needs, applies the trim events as the simulator does, and records every
// event, on-screen text, notification and message box that the module causes.
//
// Like the simulator it can also load every module of a folder: they share the one set of host
// tables and the one notification slot, start in load order and stop in the order chosen.
// It keeps the x87 FPU control word that it is given for every call into a module, and records a
// module that returns with another.
//
// The tests link this library and drive the module from the same process; the standin program
// (main.cpp) drives it from a script. One host per process; every function runs on the thread
// that created the main window.
#pragma once
#include <windows.h>

#include <stdint.h>

#include <string>
#include <vector>

#include "../src/base/host_protocol.h"
#include "dinput/scriptable_dinput.h"
#include "neighbour/neighbour.h"

namespace standin {

// What the host's window procedure answers for WM_COMMAND, so a test can tell that a command
// reached the host.
constexpr LRESULT kHostCommandResult = 0x4D43;
// A message the host's window procedure answers with wParam ^ kHostEchoPattern, so a test can
// tell that a message and its result went through the module unchanged.
constexpr UINT kHostEchoMessage = WM_APP + 0x52;
constexpr LRESULT kHostEchoPattern = 0x5A5A0000;
// What the host's own notification handler answers, unless a test sets another value.
constexpr int32_t kHostNotifyResult = 1;
// The host's own trim-key step, as a share of the trim limit.
constexpr double kHostKeyStepShare = 1.0 / 32.0;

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
};

// Prints one line per host-side happening (events, texts, boxes, notifications) when set.
void SetTrace(FILE* stream);

// The main window. className other than "FS98MAIN" plays a simulator the module cannot find.
bool CreateMainWindow(const char* className = "FS98MAIN");
void DestroyMainWindow();
HWND MainWindow();
HMENU BuildHostMenuBar();    // a fresh copy of the host's own menu bar (File, Aircraft, Help)

// The module. LoadModule: a fresh host (its tables, the host's handler in the slot, the
// variables at rest), then LoadLibraryA, fill ImportTable, read Linkage. With fillTables false the
// host leaves ImportTable as the module built it (no tables). The module becomes the only one of
// the list below; these five functions act on that first module.
bool LoadModule(const char* path, std::string* error = nullptr, bool fillTables = true);
uint32_t LinkageVersion();
void InitModule();
void DeinitModule();
void UnloadModule();
HMODULE ModuleHandle();

// --- several modules, as the simulator loads them ---

// One module of the host, in load order; kept in the list after it is unloaded.
struct HostModule {
    std::string file;          // file name ("neighbour.dll")
    std::string path;          // as loaded
    HMODULE handle = nullptr;  // null once unloaded
    bool started = false;      // InitModule called, DeinitModule not since
    uint32_t linkageVersion = 0;
};

// One DLL file of a modules folder as the host met it.
struct FolderEntry {
    std::string file;
    bool loaded;
    std::string reason;        // why it was skipped
};

enum class UnloadOrder { LoadOrder, ReverseOrder };

// A fresh host (as LoadModule), then every "*.dll" of the folder in the order of their file
// names compared letter by letter without case (ASCII): each is loaded, one that exports both
// ImportTable and Linkage gets the host's tables, any other is unloaded again and skipped.
std::vector<FolderEntry> LoadModuleFolder(const char* folder = "modules");
// One more module after those loaded, with the same tables (no fresh host).
bool AddModule(const char* path, std::string* error = nullptr, bool fillTables = true);
int ModuleCount();
HostModule ModuleAt(int index);    // an empty record for an index out of range
void InitModuleAt(int index);
void DeinitModuleAt(int index);
void UnloadModuleAt(int index);
// InitModule of every loaded module not started yet, in load order.
void StartModules();
// The order in which stop takes the modules; the load order until set.
void SetUnloadOrder(UnloadOrder order);
UnloadOrder CurrentUnloadOrder();
// In the unload order: for each module DeinitModule (if started), then unloading it.
void StopModules();
// The same in two passes: DeinitModule of every started module, or unloading every module.
void DeinitModules();
void UnloadModules();
// The neighbour module's record in module index (standin/neighbour); null for any other module.
NeighbourRecord* NeighbourAt(int index);
// Puts the host's own window procedure and notification handler back, whatever is there: for a
// test that has shown a hook left pointing into an unloaded module (Records::leftHooks).
void RestoreHostHooks();

// --- the x87 FPU control word of the host's thread ---

// What Direct3D leaves by default: 24-bit precision, round to nearest, exceptions masked.
constexpr uint16_t kFpuDirect3D = 0x007F;
// The platform's default for a new process: 53-bit precision, round to nearest.
constexpr uint16_t kFpuDefault = 0x027F;
// "d3d" or "default" (in any case; they win over the hexadecimal reading of "d3d"), or a
// hexadecimal word ("0x027f" or "27f").
bool ParseFpuControlWord(const std::string& text, uint16_t* word);
// Loads the word now and keeps it: the host loads it again before every call into a module
// (DllMain at load and unload, InitModule, DeinitModule, messages, notifications), and after the
// call records one that came back with another word (Records::fpuChanges) and puts its own back.
void SetFpuControlWord(uint16_t word);
// Keeps none: every call runs with the word the thread has; changes are still recorded and undone.
void UnsetFpuControlWord();
bool FpuControlWordKept(uint16_t* word);
// Makes every host service (reading a variable, sending an event, showing a text) load this word
// just before it returns, as a simulator's services may (Direct3D called inside one): the host then
// runs under that word, and a module must give it back so when it returns. The host's check at the
// return of a call into a module expects the word the last such service left, if one ran.
void SetServiceFpuControlWord(uint16_t word);
void UnsetServiceFpuControlWord();
uint16_t CurrentFpuControlWord();

// The notification slot and the host's own handler.
HostNotifyHandlerFn NotifySlot();
HostNotifyHandlerFn HostHandler();
void SetHostNotifyResult(int32_t result);
int32_t Notify(int32_t kind, int32_t code, void* record);
// An aircraft-loaded notification with the host's aircraft record; the host applies trim events
// with hostTrimLimit (radians) from then on.
int32_t LoadAircraft(const char* folder, const char* airPathWithoutExtension, const char* title,
                     double hostTrimLimit);
// A key event; when the chain passes it, the host applies its own trim-key step.
int32_t KeyEvent(int32_t event);
void SetHostTrimLimit(double radians);
double HostTrimLimit();

// Simulator variables (103, 782, 783 and any other a test sets).
void SetVariable(int32_t number, double value);
void SetVariableRaw(int32_t number, int32_t valueType, const void* value8);
double Variable(int32_t number);

// Messages to the main window, through whatever procedure it has now.
LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void Tick(int count = 1);
// The real message loop for a while (timers, posted messages, paints).
void RunMessageLoop(DWORD milliseconds);
// Waits until the message clock moves on, then lets one posted message through, so that the next
// message handled has a message time of its own.
void AdvanceMessageTime();

// The joysticks: the scriptable DirectInput (standin/dinput) that this process loaded as
// "dinput.dll", as a module's import finds it: beside the program. Null when the process got
// another dinput.dll, the platform's own. LoadModule loads it before the module, so that the
// module's import is this very DLL, which stays loaded (with its record) after the module goes.
const ScriptableDinput* Joysticks();
// The file of the dinput.dll loaded in this process.
std::string DirectInputPath();

Records& Recorded();
void ClearRecords();
// Recording of events, on-screen texts and notifications, on by default. Long runs (soak,
// no-heap and benchmark programs) switch it off so the records neither grow without bound nor
// allocate while the module is measured; the message counters and message boxes still count.
void SetRecording(bool on);

// Helpers for tests and tools.
std::string ReadFileText(const char* path);
bool WriteFileText(const char* path, const std::string& text);
std::string FullPath(const char* relative);
}  // namespace standin
