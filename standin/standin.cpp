#include "standin.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <map>

namespace standin {
namespace {

constexpr UINT kAdvanceTimeMessage = WM_APP + 0x51;
constexpr int32_t kDoubleValueType = 4;
constexpr size_t kTableSize = 2048;

struct HostVariable {
    int32_t valueType;
    uint8_t value[8];
};

struct Host {
    HWND window = nullptr;
    char className[64] = "";
    HHOOK boxHook = nullptr;
    HMODULE module = nullptr;
    ImportTableRecord* importTable = nullptr;
    LinkageRecord* linkage = nullptr;
    // The host's service tables; the module finds the functions at fixed byte offsets.
    alignas(8) uint8_t variablesTable[kTableSize] = {};
    alignas(8) uint8_t notifyTable[kTableSize] = {};
    alignas(8) uint8_t textTable[kTableSize] = {};
    std::map<int32_t, HostVariable> variables;
    double trimLimit = 0.0;
    int32_t notifyResult = kHostNotifyResult;
    Records records;
    FILE* trace = nullptr;
    DWORD startTime = 0;
    bool recording = true;
};

Host host;

void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));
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

double Degrees(double radians) { return radians * 180.0 / 3.141592653589793; }

void SetTrim(double radians)
{
    SetVariable(VarTrimDeflection, radians);
}

// --- the host's services, as the module finds them in the tables ---

void __stdcall HostReadVariable(ModuleVariable* variable)
{
    auto found = host.variables.find(variable->number);
    if (found == host.variables.end())
        return;
    variable->valueType = found->second.valueType;
    memcpy(variable->value, found->second.value, sizeof variable->value);
}

void __stdcall HostSendEvent(int32_t event, int32_t value)
{
    // The simulator's own handling of the two trim events the module sends.
    if (event == EventTrimSet)
        SetTrim(value / 16383.0 * host.trimLimit);
    else if (event == EventTrimHoldSet)
        SetTrim(-value / 16383.0 * host.trimLimit);
    double trim = Variable(VarTrimDeflection);
    ++host.records.eventCount;
    if (host.recording)
        host.records.events.push_back({event, value, trim});
    Trace("event %s(%d) value %d -> trim %+.4f deg", EventName(event), event, value, Degrees(trim));
}

void __stdcall HostShowText(const char* text, int32_t hostMode, int32_t flag, int32_t reserved)
{
    ++host.records.textCount;
    if (host.recording)
        host.records.texts.push_back({text ? text : "(null)", hostMode, flag, reserved});
    Trace("text \"%s\" mode %d flag %d", text ? text : "(null)", hostMode, flag);
}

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
        return static_cast<LRESULT>(wParam ^ kHostEchoPattern);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// --- message boxes: read back from the real box, then closed ---

struct BoxReading {
    std::string text;
    HICON icon = nullptr;
    bool buttons[12] = {};
};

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
    return CallNextHookEx(host.boxHook, code, wParam, lParam);
}

void InstallBoxHook()
{
    if (!host.boxHook)
        host.boxHook = SetWindowsHookExA(WH_CBT, BoxHook, nullptr, GetCurrentThreadId());
}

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

}  // namespace

void SetTrace(FILE* stream)
{
    host.trace = stream;
    host.startTime = GetTickCount();
}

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
        UnregisterClassA(host.className, GetModuleHandleA(nullptr));
    }
}

HWND MainWindow() { return host.window; }

bool LoadModule(const char* path, std::string* error, bool fillTables)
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
    SetVariableRaw(VarTrimInhibit, 1, zero);
    SetVariable(VarElevatorDeflection, 0.0);
    SetVariable(VarTrimDeflection, 0.0);
    Joysticks();
    host.module = LoadLibraryA(path);
    if (!host.module) {
        if (error) *error = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return false;
    }
    host.importTable = reinterpret_cast<ImportTableRecord*>(GetProcAddress(host.module, "ImportTable"));
    host.linkage = reinterpret_cast<LinkageRecord*>(GetProcAddress(host.module, "Linkage"));
    if (!host.importTable || !host.linkage) {
        if (error) *error = "the module exports no ImportTable or Linkage";
        FreeLibrary(host.module);
        host.module = nullptr;
        return false;
    }
    if (fillTables) {
        for (ImportEntry& entry : host.importTable->entries) {
            if (entry.tableId == kHostTableVariables) entry.table = host.variablesTable;
            else if (entry.tableId == kHostTableNotify) entry.table = host.notifyTable;
            else if (entry.tableId == kHostTableText) entry.table = host.textTable;
            else if (entry.tableId == 0) break;
        }
    }
    Trace("module loaded: %s (Linkage version 0x%04x)", path, host.linkage->version);
    return true;
}

uint32_t LinkageVersion() { return host.linkage ? host.linkage->version : 0; }

void InitModule()
{
    if (host.linkage && host.linkage->initModule) {
        Trace("InitModule");
        host.linkage->initModule();
    }
}

void DeinitModule()
{
    if (host.linkage && host.linkage->deinitModule) {
        Trace("DeinitModule");
        host.linkage->deinitModule();
    }
}

void UnloadModule()
{
    if (host.module) {
        FreeLibrary(host.module);
        Trace("module unloaded");
    }
    host.module = nullptr;
    host.importTable = nullptr;
    host.linkage = nullptr;
}

HMODULE ModuleHandle() { return host.module; }

HostNotifyHandlerFn NotifySlot()
{
    HostNotifyHandlerFn handler;
    memcpy(&handler, host.notifyTable + kHostNotifyHandlerOffset, sizeof handler);
    return handler;
}

HostNotifyHandlerFn HostHandler() { return HostOwnNotifyHandler; }

void SetHostNotifyResult(int32_t result) { host.notifyResult = result; }

int32_t Notify(int32_t kind, int32_t code, void* record)
{
    HostNotifyHandlerFn handler = NotifySlot();
    return handler ? handler(kind, code, record) : 0;
}

int32_t LoadAircraft(const char* folder, const char* airPathWithoutExtension, const char* title,
                     double hostTrimLimit)
{
    // The host's aircraft record: three texts at fixed offsets.
    static char info[kAircraftAirPathOffset + 1024];
    memset(info, 0, sizeof info);
    lstrcpynA(info + kAircraftFolderOffset, folder, kAircraftTitleOffset - kAircraftFolderOffset);
    lstrcpynA(info + kAircraftTitleOffset, title, kAircraftAirPathOffset - kAircraftTitleOffset);
    lstrcpynA(info + kAircraftAirPathOffset, airPathWithoutExtension, 1024);
    struct { uint32_t reserved0; uint32_t reserved1; char* info; } record = {0, 0, info};
    host.trimLimit = hostTrimLimit;
    Trace("aircraft loaded: %s", title);
    return Notify(NotifyAircraftLoadedKind, NotifyAircraftLoadedCode, &record);
}

int32_t KeyEvent(int32_t event)
{
    struct { uint32_t reserved[4]; } record = {};
    Trace("key event %s(%d)", EventName(event), event);
    return Notify(NotifyEvent, event, &record);
}

void SetHostTrimLimit(double radians) { host.trimLimit = radians; }
double HostTrimLimit() { return host.trimLimit; }

void SetVariable(int32_t number, double value)
{
    HostVariable variable = {kDoubleValueType, {}};
    memcpy(variable.value, &value, sizeof value);
    host.variables[number] = variable;
}

void SetVariableRaw(int32_t number, int32_t valueType, const void* value8)
{
    HostVariable variable = {valueType, {}};
    memcpy(variable.value, value8, sizeof variable.value);
    host.variables[number] = variable;
}

double Variable(int32_t number)
{
    auto found = host.variables.find(number);
    if (found == host.variables.end())
        return 0.0;
    double value;
    memcpy(&value, found->second.value, sizeof value);
    return value;
}

LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessageA(host.window, message, wParam, lParam);
}

void Tick(int count)
{
    for (int i = 0; i < count; ++i)
        Send(WM_TIMER, 0, 0);
}

void RunMessageLoop(DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    }
}

void AdvanceMessageTime()
{
    LONG last = GetMessageTime();
    while (static_cast<LONG>(GetTickCount()) == last)
        Sleep(1);
    PostMessageA(host.window, kAdvanceTimeMessage, 0, 0);
    MSG message;
    PeekMessageA(&message, host.window, kAdvanceTimeMessage, kAdvanceTimeMessage, PM_REMOVE);
}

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

std::string DirectInputPath()
{
    HMODULE dinput = GetModuleHandleA("dinput.dll");
    char path[MAX_PATH] = "";
    if (!dinput || !GetModuleFileNameA(dinput, path, sizeof path))
        return "(none)";
    return path;
}

Records& Recorded() { return host.records; }
void ClearRecords() { host.records = Records(); }
void SetRecording(bool on) { host.recording = on; }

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

std::string FullPath(const char* relative)
{
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(relative, sizeof full, full, nullptr);
    return length > 0 && length < sizeof full ? std::string(full) : std::string(relative);
}

int RunProgramOutput(const std::string& commandLine, std::string* output, DWORD timeoutMs)
{
    SECURITY_ATTRIBUTES security = {sizeof security, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &security, 0))
        return -1;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup;
    memset(&startup, 0, sizeof startup);
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                  nullptr, &startup, &process);
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return -1;
    }
    // The pipe ends when the program and everything it started have closed their ends.
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        if (output)
            output->append(buffer, read);
    }
    CloseHandle(readEnd);
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, timeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, 99);
        exitCode = 99;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}

}  // namespace standin
