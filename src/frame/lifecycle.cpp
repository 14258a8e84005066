// The module's frame: the library entry point, start and stop, and the two exported records
// through which the host finds the module.
#include <windows.h>

#include <share.h>

#include "../base/fpu.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/path_rule.h"
#include "../base/settings.h"
#include "../base/text.h"
#include "../joystick/joystick.h"
#include "../joystick/joystick_setup.h"
#include "../trim/trim_controller.h"
#include "../trim/trim_menu.h"
#include "../trim/trim_settings.h"
#include "../window/tick_timer.h"
#include "dispatch.h"
#include "frame_settings.h"
#include "module_state.h"

namespace {

void __stdcall InitModule();
void __stdcall DeinitModule();

constexpr uint32_t kBuiltInHostVersion = 0x0900;

ModuleState moduleState;

}  // namespace

const ModuleState& CurrentModuleState()
{
    return moduleState;
}

// The host finds InitModule and DeinitModule here, and the frame stamps the host's version into it.
// ImportTable, the other exported record, belongs to the host services.
extern "C" {
LinkageRecord Linkage = {0, InitModule, DeinitModule, 0, 0, kBuiltInHostVersion, 0};
}

namespace {

// The host's product version (major.minor in the high and low byte) into Linkage, while the
// library is being attached, so the host finds it there when it reads Linkage.
void StampHostVersion()
{
    char hostPath[MAX_PATH];
    DWORD length = GetModuleFileNameA(GetModuleHandleA(nullptr), hostPath, sizeof hostPath);
    if (length == 0 || length >= sizeof hostPath)
        return;
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(hostPath, &ignored);
    if (size == 0)
        return;
    // The one heap buffer of the module, freed before attach ends.
    void* buffer = HeapAlloc(GetProcessHeap(), 0, size);
    if (!buffer)
        return;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (GetFileVersionInfoA(hostPath, 0, size, buffer) &&
        VerQueryValueA(buffer, "\\", reinterpret_cast<void**>(&info), &infoSize) && info &&
        infoSize >= sizeof(VS_FIXEDFILEINFO)) {
        Linkage.version = info->dwProductVersionMS >> 8;
    }
    HeapFree(GetProcessHeap(), 0, buffer);
}

// Builds "modules\<name><extension>" under the current directory; empty when it does not fit.
void BuildModuleFilePath(char* destination, const char* moduleName, const char* extension)
{
    char relative[kPathSize];
    if (!FormatText(relative, sizeof relative, "modules\\%s%s", moduleName, extension)) {
        destination[0] = '\0';
        LogMessage("Path too long, not used: modules\\%s%s", moduleName, extension);
        return;
    }
    MakeCurrentDirPath(destination, kPathSize, relative);
}

// The module is named after its own file; its settings file and log lie in "modules" under the
// current directory.
void NameModuleFiles()
{
    char modulePath[kPathSize];
    DWORD length = GetModuleFileNameA(moduleState.instanceHandle, modulePath, sizeof modulePath);
    bool pathComplete = length > 0 && length < sizeof modulePath;
    // A failed call promises nothing about the buffer: the module then has the empty name.
    modulePath[length == 0 ? 0 : pathComplete ? length : sizeof modulePath - 1] = '\0';
    char moduleName[kPathSize];
    ModuleNameFromPath(moduleName, sizeof moduleName, modulePath);

    // A cut module path would name other files: then the module runs without settings and log.
    char logPath[kPathSize] = "";
    char settingsPath[kPathSize] = "";
    if (pathComplete) {
        BuildModuleFilePath(logPath, moduleName, ".log");
        BuildModuleFilePath(settingsPath, moduleName, ".ini");
    }
    SetModuleFiles(moduleName, settingsPath, logPath);
}

void OpenLog()
{
    const ModuleFiles& files = CurrentModuleFiles();
    if (files.settingsPath[0] == '\0' || files.logPath[0] == '\0')
        return;
    if (!ReadLoggingSetting())
        return;
    // Created anew, bytes written unchanged, and held exclusively while the module runs.
    FILE* stream = _fsopen(files.logPath, "wb", _SH_DENYRW);
    if (!stream)
        return;
    // A buffer of the module's own, so the stream allocates nothing while the simulator runs.
    static char logBuffer[1024];
    setvbuf(stream, logBuffer, _IOFBF, sizeof logBuffer);
    SetLogStream(stream);
}

// The two start-up failures that leave the module inert are the only ones the pilot is shown.
void ShowStartupFailure(const char* logLine, const char* boxFormat)
{
    LogMessage("%s", logLine);
    const char* moduleName = CurrentModuleFiles().moduleName;
    char text[kPathSize];
    FormatText(text, sizeof text, boxFormat, moduleName);
    MessageBoxA(nullptr, text, moduleName, MB_ICONWARNING);
}

void StartModule()
{
    // A second start without a stop would subclass the window again and save the module's own
    // procedure as the one to call on: the first message would recurse without end.
    if (moduleState.started) {
        LogMessage("InitModule: already started, ignored");
        return;
    }
    moduleState.started = true;
    NameModuleFiles();
    OpenLog();
    LogMessage("InitModule");
    // Still called by another module that hooked in after the last start: hooking again would
    // save that module's procedure, which calls the module's own, and recurse the same way.
    if (moduleState.passingThrough) {
        LogMessage("InitModule: still in the host's chain from the last start, ignored");
        return;
    }

    moduleState.hostWindow = FindWindowA("FS98MAIN", nullptr);
    if (!moduleState.hostWindow) {
        ShowStartupFailure("FindWindow(\"FS98MAIN\") returned null",
                           "FS Window NOT found - Module %s won't work");
        return;
    }
    moduleState.savedWindowProc = reinterpret_cast<WNDPROC>(SetWindowLongA(
        moduleState.hostWindow, GWL_WNDPROC, reinterpret_cast<LONG>(ModuleWindowProc)));
    if (!moduleState.savedWindowProc) {
        ShowStartupFailure("SetWindowLong(\"handle, GWL_WNDPROC, proc\") returned null",
                           "FS Window Hook inop - %s won't work");
        return;
    }
    moduleState.windowProcInstalled = true;

    HostNotifyHandlerFn* slot = HostNotifySlot();
    if (slot) {
        moduleState.savedNotifyHandler = *slot;
        *slot = ModuleNotifyHandler;
        moduleState.notifyHandlerInstalled = true;
    } else {
        LogMessage("No notification table from the host: aircraft and trim keys not seen");
    }

    DirectInputInit(moduleState.instanceHandle, moduleState.hostWindow);
    // The trim's settings (its trim button on the joysticks just found) and menu entries first:
    // the tick timer starts last, when everything is in place.
    ReadTrimSettings();
    int32_t tickFrequency = ReadTickFrequency();
    LogSettingsInUse();
    StartTrimController();
    RegisterTrimMenuEntries();
    moduleState.tickTimerSet = StartTickTimer(moduleState.hostWindow, tickFrequency) != 0;
}

// The module's code stays callable for the rest of the process: another module holds its
// procedure or handler and will call it, or put it back, later.
void PinModule()
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCSTR>(&ModuleWindowProc), &self))
        LogMessage("GetModuleHandleEx(PIN) failed (error %lu): the module may be unloaded while "
                   "another module still calls it", GetLastError());
}

// The window procedure back, if the window still holds the module's own; true when it is kept.
// A destroyed window has no procedure to give back or keep.
bool GiveBackWindowProc()
{
    if (!moduleState.windowProcInstalled)
        return false;
    if (IsWindow(moduleState.hostWindow)) {
        WNDPROC current =
            reinterpret_cast<WNDPROC>(GetWindowLongA(moduleState.hostWindow, GWL_WNDPROC));
        if (current != ModuleWindowProc)
            return true;
        SetWindowLongA(moduleState.hostWindow, GWL_WNDPROC,
                       reinterpret_cast<LONG>(moduleState.savedWindowProc));
    }
    moduleState.windowProcInstalled = false;
    return false;
}

// The notification handler back, if the slot still holds the module's own; true when it is kept.
bool GiveBackNotifyHandler()
{
    if (!moduleState.notifyHandlerInstalled)
        return false;
    HostNotifyHandlerFn* slot = HostNotifySlot();
    if (slot && *slot != ModuleNotifyHandler)
        return true;
    if (slot)
        *slot = moduleState.savedNotifyHandler;
    moduleState.notifyHandlerInstalled = false;
    return false;
}

// Gives the window procedure and the notification slot back, but only where they still hold the
// module's own: a module that hooked in after this one saved the module's procedure or handler,
// and putting back what this module saved would cut that module out. There the module stays in
// place and only passes everything on. What was given back is forgotten, so a second stop has
// nothing left to give back.
void GiveBackHooks()
{
    bool windowKept = GiveBackWindowProc();
    bool slotKept = GiveBackNotifyHandler();
    if (!windowKept && !slotKept)
        return;
    moduleState.passingThrough = true;
    PinModule();
    LogMessage("DeinitModule: the %s no longer hold%s this module's own: left in place passing "
               "everything on, module kept loaded",
               windowKept && slotKept ? "window procedure and the notification slot"
               : windowKept           ? "window procedure"
                                      : "notification slot",
               windowKept && slotKept ? "" : "s");
}

void StopModule()
{
    if (!moduleState.started)
        return;    // never started, or stopped already
    moduleState.started = false;
    GiveBackHooks();
    // The timer would otherwise go on posting to the host's window for the rest of the process;
    // a destroyed window took its timers with it.
    if (moduleState.tickTimerSet) {
        if (IsWindow(moduleState.hostWindow))
            StopTickTimer(moduleState.hostWindow);
        moduleState.tickTimerSet = false;
    }
    // Whatever the trim was doing ends: a capture or a hold does not outlive its start.
    StopTrimController();
    // The devices would otherwise stay acquired until the process ends.
    ReleaseJoysticks();
    if (FILE* log = CurrentModuleFiles().logStream) {
        SetLogStream(nullptr);
        fclose(log);
    }
}

// The host's entry points run the module under its own FPU control word.
void __stdcall InitModule()
{
    HostFpuEntry entry;
    EnterModuleFpu(entry);
    StartModule();
    LeaveModuleFpu(entry);
}

void __stdcall DeinitModule()
{
    HostFpuEntry entry;
    EnterModuleFpu(entry);
    StopModule();
    LeaveModuleFpu(entry);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        // Every record of the module is zero (or its built-in value) from the loading of the
        // image; nothing else needs clearing here.
        moduleState.instanceHandle = instance;
        DisableThreadLibraryCalls(instance);
        StampHostVersion();
    }
    return TRUE;
}
