/*
 * Plays the simulator host for test DLLs: it loads modules, gives them service tables filled with
 * its own function pointers, calls their Init and Deinit entry points, and records what they do
 * through the services, the notification chain, the host window and message boxes. All state sits
 * in the single global host, because the __stdcall services receive no context. LoadModule and
 * LoadModuleFolder call ResetHost before AddModule; StartModules then initialises, and
 * StopModules, DeinitModules or UnloadModules take modules down in UnloadSequence order. Every
 * call into module code is wrapped in EnterModuleCall and LeaveModuleCall, which push and pop one
 * entry of serviceLeftWords, so every Enter needs its own Leave. That bracket checks the x87
 * control word, and CheckHooks reports hooks left pointing into code that is no longer loaded.
 */
#include "standin.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <map>

namespace standin {
namespace {

// A private message that HostWindowProc answers with 0. AdvanceMessageTime posts it and removes it
// at once, only to move GetMessageTime on.
constexpr UINT kAdvanceTimeMessage = WM_APP + 0x51;
// The type tag that SetVariable stores with each double. Variable reads the eight bytes as a
// double whatever tag is stored.
constexpr int32_t kDoubleValueType = 4;
// The byte size of each service table; every offset from host_protocol.h that FillTables writes at
// must fall inside it.
constexpr size_t kTableSize = 2048;

// One simulator variable, as HostReadVariable copies it out: a type tag and eight raw bytes.
struct HostVariable {
    int32_t valueType;
    uint8_t value[8];
};

// One loaded DLL. On unload its handle, importTable and linkage are set to null, but the record
// stays in host.modules so that indexes keep pointing at the same module.
struct LoadedModule {
    std::string file;
    std::string path;
    HMODULE handle = nullptr;
    ImportTableRecord* importTable = nullptr;
    LinkageRecord* linkage = nullptr;
    bool started = false;
};

struct Host {
    HWND window = nullptr;
    char className[64] = "";
    HHOOK boxHook = nullptr;
    std::vector<LoadedModule> modules;    // in load order; the first is LoadModule's
    // Read only by UnloadSequence, so it steers StopModules, DeinitModules and UnloadModules but
    // not StartModules.
    UnloadOrder unloadOrder = UnloadOrder::LoadOrder;
    // Set by SetFpuControlWord: while fpuKept is true, EnterModuleCall loads fpuWord before each
    // call into module code.
    bool fpuKept = false;
    uint16_t fpuWord = 0;
    // Set by SetServiceFpuControlWord: while serviceWordSet is true, each service loads
    // serviceWord as it returns, which plays a host whose services change the FPU word.
    bool serviceWordSet = false;
    uint16_t serviceWord = 0;
    // One per call into a module that has not returned yet, innermost last: the word a host service
    // left during that call, or -1 while none did.
    std::vector<int32_t> serviceLeftWords;
    // The addresses last recorded as left pointing into no loaded module.
    const void* leftWindowProc = nullptr;
    // CheckHooks compares against these so the same dangling address is recorded once; ResetHost
    // and RestoreHostHooks clear them.
    const void* leftHandler = nullptr;
    // The host's service tables; the module finds the functions at fixed byte offsets.
    alignas(8) uint8_t variablesTable[kTableSize] = {};
    alignas(8) uint8_t notifyTable[kTableSize] = {};
    alignas(8) uint8_t textTable[kTableSize] = {};
    // Keyed by variable number. HostReadVariable leaves a numbered variable untouched when the
    // number is absent here.
    std::map<int32_t, HostVariable> variables;
    // In radians and zero until LoadAircraft or SetHostTrimLimit sets it. With zero, trim events
    // set the trim to 0 and trim keys step by 0.
    double trimLimit = 0.0;
    int32_t notifyResult = kHostNotifyResult;
    Records records;
    FILE* trace = nullptr;
    DWORD startTime = 0;
    // When false, the lists in records stop growing but the counters still count; message boxes
    // and left hooks are recorded either way.
    bool recording = true;
};

Host host;

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Does nothing without a trace stream. Each line starts with the milliseconds since startTime and
// is flushed at once, so the file is complete up to the last traced call.
void Trace(const char* format, ...)
{
    if (!host.trace)
        return;
    fprintf(host.trace, "[%6lu ms] ", static_cast<unsigned long>(GetTickCount() - host.startTime));
    va_list arguments;
    va_start(arguments, format);
    vfprintf(host.trace, format, arguments);
    va_end(arguments);
    fputc('\n', host.trace);
    fflush(host.trace);
}

// Names only the four trim events; any other number prints as "event" with the number after it.
const char* EventName(int32_t event)
{
    switch (event) {
    case EventTrimDown: return "EventTrimDown";
    case EventTrimUp: return "EventTrimUp";
    case EventTrimSet: return "EventTrimSet";
    case EventTrimHoldSet: return "EventTrimHoldSet";
    default: return "event";
    }
}

// Used only for trace output; trims are kept in radians.
double Degrees(double radians) { return radians * 180.0 / 3.141592653589793; }

// Stores the trim deflection as a double variable, which is also what HostReadVariable hands to
// the module.
void SetTrim(double radians)
{
    SetVariable(VarTrimDeflection, radians);
}

// Declared ahead because the services below use them.
uint16_t ReadControlWord();
void LoadControlWord(uint16_t word);

// --- the host's services, as the module finds them in the tables ---

// Each service records the FPU control word it is called with, and may leave another one.
void EnterService(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The control word is read first, before the formatting, so the word recorded is the one the
// service was called with. With recording off it returns before formatting anything.
void EnterService(const char* format, ...)
{
    uint16_t word = ReadControlWord();
    if (!host.recording)
        return;
    char name[64];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(name, sizeof name, format, arguments);
    va_end(arguments);
    host.records.serviceFpuWords.push_back({name, word});
}

// Besides loading the word, it marks it in the innermost open module call, so LeaveModuleCall
// takes it as the expected word rather than as the module's change. Outside any module call the
// word is loaded but noted nowhere.
void LeaveService()
{
    if (!host.serviceWordSet)
        return;
    LoadControlWord(host.serviceWord);
    if (!host.serviceLeftWords.empty())
        host.serviceLeftWords.back() = host.serviceWord;
}

// A number the host does not hold leaves valueType and value as the caller filled them. A known
// one is copied in full: the tag and all eight bytes.
void __stdcall HostReadVariable(ModuleVariable* variable)
{
    EnterService("ReadVariable %d", static_cast<int>(variable->number));
    auto found = host.variables.find(variable->number);
    if (found != host.variables.end()) {
        variable->valueType = found->second.valueType;
        memcpy(variable->value, found->second.value, sizeof variable->value);
    }
    LeaveService();
}

// Scales value by 16383 to a share of the trim limit, without clamping. For example, with a limit
// of 0.2 rad, EventTrimSet 16383 gives +0.2, EventTrimSet 8191 gives about +0.09999, and
// EventTrimHoldSet 16383 gives -0.2. Any other event leaves the trim as it was and is only
// counted, recorded and traced.
void __stdcall HostSendEvent(int32_t event, int32_t value)
{
    EnterService("SendEvent %d", static_cast<int>(event));
    // The simulator's own handling of the two trim events the module sends.
    if (event == EventTrimSet)
        SetTrim(value / 16383.0 * host.trimLimit);
    else if (event == EventTrimHoldSet)
        SetTrim(-value / 16383.0 * host.trimLimit);
    // Read after the update, so the record holds the trim that results from this event.
    double trim = Variable(VarTrimDeflection);
    ++host.records.eventCount;
    if (host.recording)
        host.records.events.push_back({event, value, trim});
    Trace("event %s(%d) value %d -> trim %+.4f deg", EventName(event), event, value, Degrees(trim));
    LeaveService();
}

// A null text is recorded and traced as "(null)". The reserved argument is recorded but not
// traced.
void __stdcall HostShowText(const char* text, int32_t hostMode, int32_t flag, int32_t reserved)
{
    EnterService("ShowText");
    ++host.records.textCount;
    if (host.recording)
        host.records.texts.push_back({text ? text : "(null)", hostMode, flag, reserved});
    Trace("text \"%s\" mode %d flag %d", text ? text : "(null)", hostMode, flag);
    LeaveService();
}

// The end of the chain. It does not go through EnterService or LeaveService, so it neither records
// nor leaves a control word. For example, with a limit of 0.2 rad the step is 0.00625; a trim of
// 0.198 with EventTrimUp becomes 0.20425 and is clamped to 0.2. Every call returns notifyResult,
// trim key or not.
int32_t __stdcall HostOwnNotifyHandler(int32_t kind, int32_t code, void*)
{
    ++host.records.notificationCount;
    if (host.recording)
        host.records.notifications.push_back({kind, code});
    Trace("host notification kind %d code %d", kind, code);
    if (kind == NotifyEvent && (code == EventTrimUp || code == EventTrimDown)) {
        // The simulator's own trim keys: coarse steps, kept within the limit.
        double step = host.trimLimit * kHostKeyStepShare;
        double trim = Variable(VarTrimDeflection) + (code == EventTrimUp ? step : -step);
        if (trim > host.trimLimit) trim = host.trimLimit;
        if (trim < -host.trimLimit) trim = -host.trimLimit;
        SetTrim(trim);
        Trace("host trim key -> trim %+.4f deg", Degrees(trim));
    }
    return host.notifyResult;
}

// Counts every message and keeps the last one with its parameters. WM_TIMER, WM_COMMAND, the
// advance-time message and the echo are answered here without DefWindowProcA. WM_NCPAINT is
// counted and then passed on, so the frame still gets painted.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Records& r = host.records;
    ++r.hostMessages;
    r.lastHostMessage = message;
    r.lastHostWParam = wParam;
    r.lastHostLParam = lParam;
    switch (message) {
    case WM_TIMER:
        ++r.hostTimerMessages;
        return 0;
    case WM_COMMAND:
        ++r.hostCommandMessages;
        return kHostCommandResult;
    case WM_NCPAINT:
        ++r.hostNcPaintMessages;
        break;
    case kAdvanceTimeMessage:
        return 0;
    case kHostEchoMessage:
        // An answer worked out from wParam, which shows that the message reached this procedure.
        return static_cast<LRESULT>(wParam ^ kHostEchoPattern);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// --- message boxes: read back from the real box, then closed ---

struct BoxReading {
    std::string text;
    HICON icon = nullptr;
    // Indexed by control ID; IDs 1 to 11 are set, and index 0 is never used.
    bool buttons[12] = {};
};

// Visible buttons with IDs 1 to 11 are marked. A static with the icon style gives the icon handle;
// any other static gives the text, and the last non-empty one wins. Returning TRUE keeps the
// enumeration going over every child.
BOOL CALLBACK ReadBoxChild(HWND child, LPARAM context)
{
    BoxReading& reading = *reinterpret_cast<BoxReading*>(context);
    char className[32] = "";
    GetClassNameA(child, className, sizeof className);
    int id = GetDlgCtrlID(child);
    if (lstrcmpiA(className, "Button") == 0) {
        if (id > 0 && id < 12 && IsWindowVisible(child))
            reading.buttons[id] = true;
    } else if (lstrcmpiA(className, "Static") == 0) {
        LONG style = GetWindowLongA(child, GWL_STYLE);
        if ((style & SS_TYPEMASK) == SS_ICON) {
            reading.icon = reinterpret_cast<HICON>(SendMessageA(child, STM_GETICON, 0, 0));
        } else {
            char text[1024] = "";
            GetWindowTextA(child, text, sizeof text);
            if (text[0])
                reading.text = text;
        }
    }
    return TRUE;
}

// Builds an MB_ style from the buttons found. The three-button sets are tested before the pairs,
// because the pair tests would match them too: Yes, No and Cancel give MB_YESNOCANCEL, not
// MB_YESNO. A box with only OK, or a set not listed, gives MB_OK. An icon flag is added only when
// the handle equals one of the four system icons.
uint32_t BoxStyle(const BoxReading& reading)
{
    uint32_t style = MB_OK;
    const bool* b = reading.buttons;
    if (b[IDABORT] && b[IDRETRY] && b[IDIGNORE]) style = MB_ABORTRETRYIGNORE;
    else if (b[IDYES] && b[IDNO] && b[IDCANCEL]) style = MB_YESNOCANCEL;
    else if (b[IDYES] && b[IDNO]) style = MB_YESNO;
    else if (b[IDRETRY] && b[IDCANCEL]) style = MB_RETRYCANCEL;
    else if (b[IDOK] && b[IDCANCEL]) style = MB_OKCANCEL;
    struct { LPCSTR id; uint32_t flag; } icons[] = {
        {IDI_HAND, MB_ICONHAND}, {IDI_QUESTION, MB_ICONQUESTION},
        {IDI_EXCLAMATION, MB_ICONEXCLAMATION}, {IDI_ASTERISK, MB_ICONASTERISK}};
    for (const auto& icon : icons) {
        if (reading.icon && reading.icon == LoadIconA(nullptr, icon.id))
            style |= icon.flag;
    }
    return style;
}

// A CBT hook on this thread. It reads every dialog-class window as it is activated, records it and
// answers it. The click is posted rather than sent, so the box's own modal loop handles it after
// activation. The answer is OK if present, then Yes, then IDCANCEL; a Yes/No box gets IDYES.
LRESULT CALLBACK BoxHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char className[32] = "";
        GetClassNameA(box, className, sizeof className);
        if (strcmp(className, "#32770") == 0) {
            BoxReading reading;
            EnumChildWindows(box, ReadBoxChild, reinterpret_cast<LPARAM>(&reading));
            char caption[260] = "";
            GetWindowTextA(box, caption, sizeof caption);
            MessageBoxSeen seen = {reading.text, caption, BoxStyle(reading)};
            host.records.boxes.push_back(seen);
            Trace("message box \"%s\" caption \"%s\" style 0x%x", seen.text.c_str(),
                  seen.caption.c_str(), seen.style);
            // Answered like a pilot would: OK (or the first button there is).
            int answer = reading.buttons[IDOK] ? IDOK : reading.buttons[IDYES] ? IDYES : IDCANCEL;
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, answer)));
        }
    }
    // Every hook code, including the ones handled above, is passed on down the hook chain.
    return CallNextHookEx(host.boxHook, code, wParam, lParam);
}

// Installed once per process. ResetHost, CreateMainWindow and AddModule all call it, so a box
// raised in DllMain during loading is already caught. The hook covers only the calling thread.
void InstallBoxHook()
{
    if (!host.boxHook)
        host.boxHook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
}

// Writes the four service pointers at their offsets. The rest of each table is left as ResetHost
// zeroed it. The variables table holds both ReadVariable and SendEvent.
void FillTables()
{
    void* readVariable = reinterpret_cast<void*>(HostReadVariable);
    void* sendEvent = reinterpret_cast<void*>(HostSendEvent);
    void* showText = reinterpret_cast<void*>(HostShowText);
    void* notify = reinterpret_cast<void*>(HostOwnNotifyHandler);
    memcpy(host.variablesTable + kHostReadVariableOffset, &readVariable, sizeof readVariable);
    memcpy(host.variablesTable + kHostSendEventOffset, &sendEvent, sizeof sendEvent);
    memcpy(host.textTable + kHostShowTextOffset, &showText, sizeof showText);
    memcpy(host.notifyTable + kHostNotifyHandlerOffset, &notify, sizeof notify);
}

// The x87 control word only; SSE state is neither read nor restored anywhere here.
uint16_t ReadControlWord()
{
    uint16_t word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

void LoadControlWord(uint16_t word)
{
    __asm__ volatile("fldcw %0" : : "m"(word));
}

// Before a call into a module: the host's word in. Answers the word the call goes in with.
uint16_t EnterModuleCall()
{
    // Reloading the kept word means each call starts from the host's word, whatever an earlier
    // call left. The pushed -1 opens a frame that LeaveService may fill, and a nested call (module
    // code reaching Notify or Send) gets a frame of its own.
    if (host.fpuKept)
        LoadControlWord(host.fpuWord);
    host.serviceLeftWords.push_back(-1);
    // With no kept word, the call is checked against whatever word was current when it started.
    return ReadControlWord();
}

// After it: the call must come back with the word it went in with, or with the one that a host
// service left during it (that change is the host's own). Another is recorded as the module's
// doing, and the host's word put back.
void LeaveModuleCall(uint16_t calledWith, const char* format, ...) __attribute__((format(printf, 2, 3)));
void LeaveModuleCall(uint16_t calledWith, const char* format, ...)
{
    // Read before anything else runs, so the word checked is the one the call returned with.
    // Example: called with A, and a service leaves B during the call; returning with B is
    // accepted, while returning with A is recorded and B is loaded. With an empty stack, the
    // expected word is the one the call went in with.
    uint16_t returnedWith = ReadControlWord();
    int32_t serviceLeft = -1;
    if (!host.serviceLeftWords.empty()) {
        serviceLeft = host.serviceLeftWords.back();
        host.serviceLeftWords.pop_back();
    }
    uint16_t expected = serviceLeft >= 0 ? static_cast<uint16_t>(serviceLeft) : calledWith;
    if (returnedWith == expected)
        return;
    // Loads the expected word, not fpuWord, so the host carries on exactly as if the call had
    // behaved.
    LoadControlWord(expected);
    char call[320];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(call, sizeof call, format, arguments);
    va_end(arguments);
    ++host.records.fpuChangeCount;
    if (host.recording)
        host.records.fpuChanges.push_back({call, calledWith, expected, returnedWith});
    Trace("FPU control word: %s was called with 0x%04x and returned with 0x%04x, not 0x%04x", call,
          calledWith, returnedWith, expected);
}

// Traced always; added to moduleCalls only while recording.
void RecordModuleCall(const char* call, const LoadedModule& module)
{
    if (host.recording)
        host.records.moduleCalls.push_back(std::string(call) + " " + module.file);
    Trace("%s %s", call, module.file.c_str());
}

// Splits at the last backslash or forward slash; a path with neither comes back whole.
std::string FileName(const std::string& path)
{
    size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Letter by letter, without case for ASCII letters: the same order on every system.
bool FileNameBefore(const std::string& a, const std::string& b)
{
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        int ca = tolower(static_cast<unsigned char>(a[i]));
        int cb = tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    return a.size() < b.size();
}

// Needs at least one character before a case-insensitive ".dll", so a bare ".dll" is rejected.
bool EndsWithDll(const std::string& name)
{
    return name.size() > 4 && lstrcmpiA(name.c_str() + name.size() - 4, ".dll") == 0;
}

// A fresh host for a fresh set of modules: its tables with its own handler in the slot, the
// variables at rest, the scriptable DirectInput loaded before any module imports it.
void ResetHost()
{
    InstallBoxHook();
    if (!host.startTime)
        host.startTime = GetTickCount();
    memset(host.variablesTable, 0, kTableSize);
    memset(host.notifyTable, 0, kTableSize);
    memset(host.textTable, 0, kTableSize);
    FillTables();
    // The variables the trim needs, as a simulator at rest has them.
    host.variables.clear();
    const uint8_t zero[8] = {};
    // Stored with type tag 1 and eight zero bytes rather than through SetVariable.
    SetVariableRaw(VarTrimInhibit, 1, zero);
    SetVariable(VarElevatorDeflection, 0.0);
    SetVariable(VarTrimDeflection, 0.0);
    // Loads DirectInput once per process; later calls only return what the first call found.
    Joysticks();
    // Forgets earlier modules without calling FreeLibrary on them, and clears the hook addresses
    // already reported.
    host.modules.clear();
    host.leftWindowProc = host.leftHandler = nullptr;
}

// Returns null for an out-of-range index. The pointer is valid only until host.modules grows, so
// callers use it straight away.
LoadedModule* ModuleRecord(int index)
{
    if (index < 0 || index >= static_cast<int>(host.modules.size()))
        return nullptr;
    return &host.modules[static_cast<size_t>(index)];
}

// Code at this address belongs to a module that is loaded (the program, a DLL, a pinned module).
bool InLoadedImage(const void* address)
{
    // Wine hands out handles in place of procedures it has to translate; they are not code.
    if (!address || reinterpret_cast<uintptr_t>(address) >= 0xFFFF0000u)
        return true;
    // Looked up by address without changing the reference count, so the check itself never keeps a
    // module loaded. A null address counts as loaded, so an empty slot is never reported.
    HMODULE owner = nullptr;
    return GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCSTR>(address), &owner) &&
           owner;
}

// After a module stopped or went: a window procedure or notification handler that points into no
// loaded module is recorded, once for each address.
void CheckHooks(const char* call, const LoadedModule& module)
{
    // The window procedure is read only when a host window exists; otherwise it is null and counts
    // as loaded.
    struct Hook { const char* name; const void* address; const void** reported; } hooks[] = {
        {"window procedure",
         host.window ? reinterpret_cast<const void*>(GetWindowLongA(host.window, GWL_WNDPROC)) : nullptr,
         &host.leftWindowProc},
        {"notification slot", reinterpret_cast<const void*>(NotifySlot()), &host.leftHandler}};
    for (const Hook& hook : hooks) {
        // A second check reporting the same address again is skipped; a different dangling address
        // is recorded anew.
        if (InLoadedImage(hook.address) || *hook.reported == hook.address)
            continue;
        *hook.reported = hook.address;
        std::string after = std::string(call) + " " + module.file;
        host.records.leftHooks.push_back({after, hook.name});
        Trace("after %s the %s points into no loaded module (%p)", after.c_str(), hook.name,
              hook.address);
    }
}

// Lists every index, including modules already unloaded; UnloadModuleAt skips those because their
// handle is null.
std::vector<int> UnloadSequence()
{
    std::vector<int> sequence;
    for (int i = 0; i < static_cast<int>(host.modules.size()); ++i)
        sequence.push_back(i);
    if (host.unloadOrder == UnloadOrder::ReverseOrder)
        std::reverse(sequence.begin(), sequence.end());
    return sequence;
}

}  // namespace

// Restarts the clock, so trace times count from here; a null stream turns tracing off.
void SetTrace(FILE* stream)
{
    host.trace = stream;
    host.startTime = GetTickCount();
}

// The item IDs reach HostWindowProc as WM_COMMAND, which counts them and answers
// kHostCommandResult.
HMENU BuildHostMenuBar()
{
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuA(file, MF_STRING, 101, "&Open Flight...");
    AppendMenuA(file, MF_STRING, 102, "E&xit");
    HMENU aircraft = CreatePopupMenu();
    AppendMenuA(aircraft, MF_STRING, 201, "&Select Aircraft...");
    HMENU help = CreatePopupMenu();
    AppendMenuA(help, MF_STRING, 301, "&About...");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), "&File");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(aircraft), "&Aircraft");
    AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(help), "&Help");
    return bar;
}

bool CreateMainWindow(const char* className)
{
    InstallBoxHook();
    if (!host.startTime)
        host.startTime = GetTickCount();
    // The name is copied into host, so it is still at hand for UnregisterClassA. An
    // already-registered class is accepted, so create and destroy can repeat.
    lstrcpynA(host.className, className, sizeof host.className);
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = host.className;
    if (!RegisterClassA(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    host.window = CreateWindowA(host.className, "Flight Simulator (stand-in host)",
                                WS_OVERLAPPEDWINDOW, 20, 20, 640, 420, nullptr, BuildHostMenuBar(),
                                GetModuleHandleA(nullptr), nullptr);
    if (!host.window)
        return false;
    ShowWindow(host.window, SW_SHOWNORMAL);
    UpdateWindow(host.window);
    return true;
}

void DestroyMainWindow()
{
    if (host.window) {
        DestroyWindow(host.window);
        host.window = nullptr;
        // Unregistered only after the window is gone, because a class cannot be unregistered while
        // windows of it exist.
        UnregisterClassA(host.className, GetModuleHandleA(nullptr));
    }
}

HWND MainWindow() { return host.window; }

// Calls ResetHost first, so earlier modules are forgotten and the tables are filled afresh before
// this one is added.
bool LoadModule(const char* path, std::string* error, bool fillTables)
{
    ResetHost();
    return AddModule(path, error, fillTables);
}

// LoadLibraryA is wrapped as a module call because DllMain runs inside it.
bool AddModule(const char* path, std::string* error, bool fillTables)
{
    InstallBoxHook();
    LoadedModule module;
    module.path = path;
    module.file = FileName(path);
    uint16_t calledWith = EnterModuleCall();
    module.handle = LoadLibraryA(path);
    // Read straight away, before LeaveModuleCall's formatting and tracing can overwrite the last
    // error.
    DWORD loadError = GetLastError();
    LeaveModuleCall(calledWith, "DllMain at load of %s", module.file.c_str());
    if (!module.handle) {
        if (error) *error = "LoadLibrary failed with error " + std::to_string(loadError);
        return false;
    }
    module.importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(module.handle, "ImportTable"));
    module.linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(module.handle, "Linkage"));
    // A module lacking either export is freed again at once, which runs DllMain a second time, and
    // is never added to the list.
    if (!module.importTable || !module.linkage) {
        if (error) *error = "the module exports no ImportTable or Linkage";
        calledWith = EnterModuleCall();
        FreeLibrary(module.handle);
        LeaveModuleCall(calledWith, "DllMain at unload of %s", module.file.c_str());
        return false;
    }
    // Patched after DllMain has run, so code in DllMain sees the import entries as the module
    // built them. The scan stops at the first entry with tableId 0 and skips unknown ids. With
    // fillTables false the module's ImportTable is left untouched.
    if (fillTables) {
        for (ImportEntry& entry : module.importTable->entries) {
            if (entry.tableId == kHostTableVariables) entry.table = host.variablesTable;
            else if (entry.tableId == kHostTableNotify) entry.table = host.notifyTable;
            else if (entry.tableId == kHostTableText) entry.table = host.textTable;
            else if (entry.tableId == 0) break;
        }
    }
    Trace("module loaded: %s (Linkage version 0x%04x)", path, module.linkage->version);
    if (host.recording)
        host.records.moduleCalls.push_back("load " + module.file);
    // Added last, so a module that failed to load never gets an index.
    host.modules.push_back(module);
    return true;
}

// Calls ResetHost first, then loads every .dll in the folder. A failed load becomes an entry with
// its error, and the rest still load. A missing or empty folder gives an empty list and a trace
// line.
std::vector<FolderEntry> LoadModuleFolder(const char* folder)
{
    ResetHost();
    std::vector<std::string> files;
    std::string pattern = std::string(folder) + "\\*.dll";
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        Trace("no module in %s (FindFirstFileA error %lu)", folder, GetLastError());
    } else {
        do {
            // The pattern also matches longer extensions through their short names.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && EndsWithDll(found.cFileName))
                files.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Sorted so load order, and with it the indexes, does not depend on the order the directory
    // listing returns.
    std::sort(files.begin(), files.end(), FileNameBefore);
    std::vector<FolderEntry> entries;
    for (const std::string& file : files) {
        std::string error;
        // A full path: a relative one would be looked for in the program's folder first.
        std::string path = FullPath((std::string(folder) + "\\" + file).c_str());
        bool loaded = AddModule(path.c_str(), &error);
        entries.push_back({file, loaded, error});
        if (!loaded)
            Trace("skipped %s: %s", file.c_str(), error.c_str());
    }
    return entries;
}

int ModuleCount() { return static_cast<int>(host.modules.size()); }

// An out-of-range index gives a default HostModule. An unloaded module shows a null handle and
// linkageVersion 0.
HostModule ModuleAt(int index)
{
    HostModule seen;
    if (const LoadedModule* module = ModuleRecord(index)) {
        seen.file = module->file;
        seen.path = module->path;
        seen.handle = module->handle;
        seen.started = module->started;
        seen.linkageVersion = module->linkage ? module->linkage->version : 0;
    }
    return seen;
}

// Skips unloaded modules and modules without initModule. It does not look at started, so a second
// call runs initModule again. started is set only after the call returns.
void InitModuleAt(int index)
{
    LoadedModule* module = ModuleRecord(index);
    if (!module || !module->linkage || !module->linkage->initModule)
        return;
    RecordModuleCall("InitModule", *module);
    uint16_t calledWith = EnterModuleCall();
    module->linkage->initModule();
    LeaveModuleCall(calledWith, "InitModule %s", module->file.c_str());
    module->started = true;
}

void DeinitModuleAt(int index)
{
    LoadedModule* module = ModuleRecord(index);
    if (!module || !module->linkage || !module->linkage->deinitModule)
        return;
    RecordModuleCall("DeinitModule", *module);
    uint16_t calledWith = EnterModuleCall();
    module->linkage->deinitModule();
    LeaveModuleCall(calledWith, "DeinitModule %s", module->file.c_str());
    module->started = false;
    // A hook left by deinit while the module is still loaded counts as loaded here; it is reported
    // only after the unload.
    CheckHooks("DeinitModule", *module);
}

// Checked after FreeLibrary, when the module's code normally no longer counts as loaded. If
// another reference keeps the DLL loaded (the same path added twice, say), nothing is reported
// yet.
void UnloadModuleAt(int index)
{
    LoadedModule* module = ModuleRecord(index);
    if (!module || !module->handle)
        return;
    uint16_t calledWith = EnterModuleCall();
    if (!FreeLibrary(module->handle))
        Trace("FreeLibrary(%s) failed with error %lu", module->file.c_str(), GetLastError());
    LeaveModuleCall(calledWith, "DllMain at unload of %s", module->file.c_str());
    RecordModuleCall("unload", *module);
    module->handle = nullptr;
    module->importTable = nullptr;
    module->linkage = nullptr;
    module->started = false;
    CheckHooks("unload", *module);
}

// Always in load order, whatever the unload order; modules already started or unloaded are
// skipped.
void StartModules()
{
    for (int i = 0; i < ModuleCount(); ++i) {
        if (host.modules[static_cast<size_t>(i)].handle && !host.modules[static_cast<size_t>(i)].started)
            InitModuleAt(i);
    }
}

void SetUnloadOrder(UnloadOrder order) { host.unloadOrder = order; }
UnloadOrder CurrentUnloadOrder() { return host.unloadOrder; }

// Takes each module fully down, deinit then unload, before the next one. DeinitModules followed by
// UnloadModules instead deinitialises every module first.
void StopModules()
{
    for (int index : UnloadSequence()) {
        if (host.modules[static_cast<size_t>(index)].started)
            DeinitModuleAt(index);
        UnloadModuleAt(index);
    }
}

void DeinitModules()
{
    for (int index : UnloadSequence()) {
        if (host.modules[static_cast<size_t>(index)].started)
            DeinitModuleAt(index);
    }
}

void UnloadModules()
{
    for (int index : UnloadSequence())
        UnloadModuleAt(index);
}

// Null when the module is unloaded or lacks the optional NeighbourState export.
NeighbourRecord* NeighbourAt(int index)
{
    const LoadedModule* module = ModuleRecord(index);
    if (!module || !module->handle)
        return nullptr;
    return reinterpret_cast<NeighbourRecord*>(GetProcAddress(module->handle, "NeighbourState"));
}

void RestoreHostHooks()
{
    // GWL_WNDPROC and the LONG cast hold for a 32-bit build.
    if (host.window && !SetWindowLongA(host.window, GWL_WNDPROC, reinterpret_cast<LONG>(HostWindowProc)))
        Trace("SetWindowLongA(GWL_WNDPROC) failed with error %lu", GetLastError());
    void* notify = reinterpret_cast<void*>(HostOwnNotifyHandler);
    memcpy(host.notifyTable + kHostNotifyHandlerOffset, &notify, sizeof notify);
    // Cleared so a hook left later is reported again, even at an address reported before.
    host.leftWindowProc = host.leftHandler = nullptr;
}

// Shortcuts for index 0, LoadModule's module. With no module loaded they return defaults or do
// nothing.
uint32_t LinkageVersion() { return ModuleAt(0).linkageVersion; }
void InitModule() { InitModuleAt(0); }
void DeinitModule() { DeinitModuleAt(0); }
void UnloadModule() { UnloadModuleAt(0); }
HMODULE ModuleHandle() { return ModuleAt(0).handle; }

// The two names are matched without case; anything else is read as hex. "27f" gives 0x27F, while
// "", "12g" and "10000" are rejected. On failure *word is left unchanged.
bool ParseFpuControlWord(const std::string& text, uint16_t* word)
{
    if (lstrcmpiA(text.c_str(), "d3d") == 0) {
        *word = kFpuDirect3D;
    } else if (lstrcmpiA(text.c_str(), "default") == 0) {
        *word = kFpuDefault;
    } else {
        char* end = nullptr;
        unsigned long value = strtoul(text.c_str(), &end, 16);
        if (text.empty() || *end || value > 0xFFFF)
            return false;
        *word = static_cast<uint16_t>(value);
    }
    return true;
}

// Loaded now, and again before every call into module code until UnsetFpuControlWord, which leaves
// the register as it is.
void SetFpuControlWord(uint16_t word)
{
    host.fpuKept = true;
    host.fpuWord = word;
    LoadControlWord(word);
    Trace("FPU control word 0x%04x", word);
}

void UnsetFpuControlWord() { host.fpuKept = false; }

// Not loaded now; each service loads it as it returns.
void SetServiceFpuControlWord(uint16_t word)
{
    host.serviceWordSet = true;
    host.serviceWord = word;
    Trace("host services leave FPU control word 0x%04x", word);
}

void UnsetServiceFpuControlWord() { host.serviceWordSet = false; }

// *word is written only when a word is kept and the pointer is not null; the return value says
// whether one is kept.
bool FpuControlWordKept(uint16_t* word)
{
    if (host.fpuKept && word)
        *word = host.fpuWord;
    return host.fpuKept;
}

uint16_t CurrentFpuControlWord() { return ReadControlWord(); }

// Reads whatever pointer the table holds at the offset now, which code writing into the table may
// have changed. memcpy avoids an unaligned pointer load.
HostNotifyHandlerFn NotifySlot()
{
    HostNotifyHandlerFn handler;
    memcpy(&handler, host.notifyTable + kHostNotifyHandlerOffset, sizeof handler);
    return handler;
}

HostNotifyHandlerFn HostHandler() { return HostOwnNotifyHandler; }

void SetHostNotifyResult(int32_t result) { host.notifyResult = result; }

// The whole chain is one module call for the FPU check, even when the slot holds the host's own
// handler. A null slot answers 0 without calling anything.
int32_t Notify(int32_t kind, int32_t code, void* record)
{
    HostNotifyHandlerFn handler = NotifySlot();
    if (!handler)
        return 0;
    uint16_t calledWith = EnterModuleCall();
    int32_t result = handler(kind, code, record);
    LeaveModuleCall(calledWith, "notification %d %d", kind, code);
    return result;
}

int32_t LoadAircraft(const char* folder, const char* airPathWithoutExtension, const char* title,
                     double hostTrimLimit)
{
    // The host's aircraft record: three texts at fixed offsets.
    static char info[kAircraftAirPathOffset + 1024];
    memset(info, 0, sizeof info);
    // Each copy is limited to the room before the next offset and always ends with a terminator,
    // so an overlong folder or title is cut short. This needs the offsets in the order folder,
    // title, air path.
    lstrcpynA(info + kAircraftFolderOffset, folder, kAircraftTitleOffset - kAircraftFolderOffset);
    lstrcpynA(info + kAircraftTitleOffset, title, kAircraftAirPathOffset - kAircraftTitleOffset);
    lstrcpynA(info + kAircraftAirPathOffset, airPathWithoutExtension, 1024);
    struct { uint32_t reserved0; uint32_t reserved1; char* info; } record = {0, 0, info};
    // Set before the notification, so handlers in the chain already see the new limit.
    host.trimLimit = hostTrimLimit;
    Trace("aircraft loaded: %s", title);
    return Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &record);
}

// Handlers get a pointer to sixteen zero bytes. The host moves the trim only if the call reaches
// HostOwnNotifyHandler, and the result is whatever the chain returns.
int32_t KeyEvent(int32_t event)
{
    struct { uint32_t reserved[4]; } record = {};
    Trace("key event %s(%d)", EventName(event), event);
    return Notify(NotifyEvent, event, &record);
}

void SetHostTrimLimit(double radians) { host.trimLimit = radians; }
double HostTrimLimit() { return host.trimLimit; }

// Replaces any earlier entry for the number, type tag included.
void SetVariable(int32_t number, double value)
{
    HostVariable variable = {kDoubleValueType, {}};
    memcpy(variable.value, &value, sizeof value);
    host.variables[number] = variable;
}

// Always copies exactly eight bytes from value8.
void SetVariableRaw(int32_t number, int32_t valueType, const void* value8)
{
    HostVariable variable = {valueType, {}};
    memcpy(variable.value, value8, sizeof variable.value);
    host.variables[number] = variable;
}

// An unknown number reads as 0.0.
double Variable(int32_t number)
{
    auto found = host.variables.find(number);
    if (found == host.variables.end())
        return 0.0;
    double value;
    memcpy(&value, found->second.value, sizeof value);
    return value;
}

// Goes through whatever window procedure the host window has now, not necessarily HostWindowProc.
LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    uint16_t calledWith = EnterModuleCall();
    LRESULT result = SendMessageA(host.window, message, wParam, lParam);
    LeaveModuleCall(calledWith, "message 0x%04x", message);
    return result;
}

// A count of zero or less sends nothing.
void Tick(int count)
{
    for (int i = 0; i < count; ++i)
        Send(WM_TIMER, 0, 0);
}

// Each dispatched message is its own module call. Unsigned subtraction keeps elapsed right across
// a wrap of the tick count. Example: with 100 ms and 30 elapsed, it waits up to 70 ms for input.
// With 0 it drains the queue once and returns.
void RunMessageLoop(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            uint16_t calledWith = EnterModuleCall();
            DispatchMessageA(&message);
            LeaveModuleCall(calledWith, "message 0x%04x", message.message);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

void AdvanceMessageTime()
{
    // Waits until the tick count differs from the last message time, so the next message retrieved
    // gets a later time.
    LONG last = GetMessageTime();
    while (static_cast<LONG>(GetTickCount()) == last)
        Sleep(1);
    PostMessageA(host.window, kAdvanceTimeMessage, 0, 0);
    MSG message;
    // Retrieving the posted message with PeekMessageA is what moves GetMessageTime to the new
    // time.
    PeekMessageA(&message, host.window, kAdvanceTimeMessage, kAdvanceTimeMessage, PM_REMOVE);
}

// loaded is -1 before the first call, then 1 or 0 for good. The library is loaded by name once per
// process.
const ScriptableDinput* Joysticks()
{
    static ScriptableDinput api;
    static int loaded = -1;
    if (loaded < 0) {
        // By name, as the module's import looks for it; never freed.
        HMODULE dinput = LoadLibraryA("dinput.dll");
        loaded = LoadScriptableDinput(dinput, &api) ? 1 : 0;
        if (loaded)
            Trace("joysticks: the scriptable DirectInput");
    }
    return loaded ? &api : nullptr;
}

// Gives "(none)" when dinput.dll is not loaded or its path cannot be read.
std::string DirectInputPath()
{
    HMODULE dinput = GetModuleHandleA("dinput.dll");
    char path[MAX_PATH] = "";
    if (!dinput || !GetModuleFileNameA(dinput, path, sizeof path))
        return "(none)";
    return path;
}

Records& Recorded() { return host.records; }
// Replaces every list and counter with a fresh Records.
void ClearRecords() { host.records = Records(); }
void SetRecording(bool on) { host.recording = on; }

// A missing file and an empty file both give an empty string; a read error part-way returns what
// was read so far. Write sharing lets it open a file that another handle is still writing.
std::string ReadFileText(const char* path)
{
    std::string text;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        text.append(buffer, read);
    CloseHandle(file);
    return text;
}

// Creates the file or truncates it; returns true only when every byte was written.
bool WriteFileText(const char* path, const std::string& text)
{
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// Falls back to the path as given when the call fails or the result does not fit the buffer.
std::string FullPath(const char* relative)
{
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(relative, sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : std::string(relative);
}


}  // namespace standin
