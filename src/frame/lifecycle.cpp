// The module's frame: the library entry point, start and stop, and the record through which the
// host finds the module's start and stop (ImportTable, the other exported record, belongs to the
// host services).
#include <windows.h>

#include "lifecycle.h"

#include "../base/fpu.h"
#include "../base/host_services.h"
#include "../base/log.h"
#include "../dialog/settings_dialog.h"
#include "../joystick/joystick.h"
#include "../joystick/joystick_setup.h"
#include "../trim/trim_controller.h"
#include "../trim/trim_menu.h"
#include "../trim/trim_settings.h"
#include "../window/menu_table.h"
#include "../window/tick_timer.h"
#include "dispatch.h"
#include "frame_settings.h"
#include "own_files.h"
#include "window_hooks.h"

namespace {

void __stdcall InitModule();
void __stdcall DeinitModule();

constexpr uint32_t kBuiltInHostVersion = 0x0900;

// What start and stop keep of the module's life.
struct ModuleLife {
    HINSTANCE instanceHandle;
    bool started;        // from InitModule to DeinitModule, whatever the start found
    bool tickTimerSet;   // the tick timer runs on the host's window
};

ModuleLife life;

}  // namespace

HINSTANCE ModuleInstance()
{
    return life.instanceHandle;
}

// The host finds InitModule and DeinitModule here, and the frame stamps the host's version into it.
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

void StartModule()
{
    // A second start without a stop would subclass the window again and save the module's own
    // procedure as the one to call on: the first message would recurse without end.
    if (life.started) {
        LogMessage("InitModule: already started, ignored");
        return;
    }
    life.started = true;
    NameModuleFiles(life.instanceHandle);
    OpenLog();
    LogMessage("InitModule");
    // Still called by another module that hooked in after the last start: hooking again would
    // save that module's procedure, which calls the module's own, and recurse the same way.
    if (CurrentHooks().passingThrough) {
        LogMessage("InitModule: still in the host's chain from the last start, ignored");
        return;
    }
    if (!HookHostWindow(ModuleWindowProc))
        return;
    HookNotifications(ModuleNotifyHandler);

    HWND hostWindow = CurrentHooks().hostWindow;
    DirectInputInit(life.instanceHandle, hostWindow);
    // The trim's settings (its buttons on the joysticks just found) and menu entries first: the
    // tick timer starts last, when everything is in place.
    ReadTrimSettings();
    int32_t tickFrequency = ReadTickFrequency();
    LogSettingsInUse();
    // An aircraft loaded before this start (an earlier start in this process) is still the one
    // the host flies.
    StartTrimController(LoadedAircraft());
    static_assert(kTrimMenuEntryCount + kSettingsMenuEntryCount <= kMenuSlots,
                  "every entry of the module has a slot of the menu table");
    RegisterTrimMenuEntries();
    RegisterSettingsMenuEntry();
    life.tickTimerSet = StartTickTimer(hostWindow, tickFrequency) != 0;
}

void StopModule()
{
    if (!life.started)
        return;    // never started, or stopped already
    life.started = false;
    // The settings dialog's loop runs below this stop and returns into the module's code when it
    // ends: the code stays loaded.
    if (SettingsDialogOpen()) {
        EndSettingsDialogForStop();
        PinModule();
    }
    GiveBackHooks();
    // The timer would otherwise go on posting to the host's window for the rest of the process;
    // a destroyed window took its timers with it.
    if (life.tickTimerSet) {
        HWND hostWindow = CurrentHooks().hostWindow;
        if (IsWindow(hostWindow))
            StopTickTimer(hostWindow);
        life.tickTimerSet = false;
    }
    // Whatever the trim was doing ends: a capture or a hold does not outlive its start.
    StopTrimController();
    // The devices would otherwise stay acquired until the process ends.
    ReleaseJoysticks();
    CloseLog();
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
        life.instanceHandle = instance;
        DisableThreadLibraryCalls(instance);
        StampHostVersion();
    }
    return TRUE;
}
