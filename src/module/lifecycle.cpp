// The module's frame: the library entry point, start and stop, and the two exported records
// through which the host finds the module.
#include <windows.h>

#include <share.h>
#include <string.h>

#include "../joystick/joystick.h"
#include "../trim/aircraft.h"
#include "../trim/options.h"
#include "../window/menu_table.h"
#include "../window/window_proc.h"
#include "host_services.h"
#include "log.h"
#include "module_state.h"
#include "path_rule.h"
#include "settings.h"
#include "text.h"

namespace {

void __stdcall InitModule();
void __stdcall DeinitModule();

constexpr uint32_t kBuiltInHostVersion = 0x0900;

}  // namespace

extern "C" {
// The host stores its three service tables here before InitModule.
ImportTableRecord ImportTable = {{{kHostTableVariables, nullptr},
                                  {kHostTableNotify, nullptr},
                                  {kHostTableText, nullptr},
                                  {0, nullptr}}};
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
void BuildModuleFilePath(char* destination, const char* extension)
{
    char relative[kPathSize];
    if (!FormatText(relative, sizeof relative, "modules\\%s%s", moduleState.moduleName, extension)) {
        destination[0] = '\0';
        LogMessage("Path too long, not used: modules\\%s%s", moduleState.moduleName, extension);
        return;
    }
    MakeCurrentDirPath(destination, kPathSize, relative);
}

void OpenLog()
{
    if (moduleState.settingsPath[0] == '\0' || moduleState.logPath[0] == '\0')
        return;
    if (GetPrivateProfileIntA(moduleState.moduleName, "Logging", 0, moduleState.settingsPath) == 0)
        return;
    // Created anew, bytes written unchanged, and held exclusively while the module runs.
    FILE* stream = _fsopen(moduleState.logPath, "wb", _SH_DENYRW);
    if (!stream)
        return;
    // A buffer of the module's own, so the stream allocates nothing while the simulator runs.
    static char logBuffer[1024];
    setvbuf(stream, logBuffer, _IOFBF, sizeof logBuffer);
    moduleState.logStream = stream;
}

// The two start-up failures that leave the module inert are the only ones the pilot is shown.
void ShowStartupFailure(const char* logLine, const char* boxFormat)
{
    LogMessage("%s", logLine);
    char text[kPathSize];
    FormatText(text, sizeof text, boxFormat, moduleState.moduleName);
    MessageBoxA(nullptr, text, moduleState.moduleName, MB_ICONWARNING);
}

void __stdcall InitModule()
{
    char modulePath[kPathSize];
    DWORD length = GetModuleFileNameA(moduleState.instanceHandle, modulePath, sizeof modulePath);
    bool pathComplete = length > 0 && length < sizeof modulePath;
    modulePath[pathComplete ? length : sizeof modulePath - 1] = '\0';
    ModuleNameFromPath(moduleState.moduleName, sizeof moduleState.moduleName, modulePath);

    // A cut module path would name other files: then the module runs without settings and log.
    if (pathComplete) {
        BuildModuleFilePath(moduleState.logPath, ".log");
        BuildModuleFilePath(moduleState.settingsPath, ".ini");
    }
    OpenLog();
    LogMessage("InitModule");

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

    HostNotifyHandlerFn* slot = HostNotifySlot();
    if (slot) {
        moduleState.savedNotifyHandler = *slot;
        *slot = ModuleNotifyHandler;
        moduleState.notifyHandlerInstalled = true;
    } else {
        LogMessage("No notification table from the host: aircraft and trim keys not seen");
    }

    DirectInputInit();
    LoadOptions();
}

void __stdcall DeinitModule()
{
    if (moduleState.logStream) {
        fclose(moduleState.logStream);
        moduleState.logStream = nullptr;
    }
    if (moduleState.savedWindowProc) {
        SetWindowLongA(moduleState.hostWindow, GWL_WNDPROC,
                       reinterpret_cast<LONG>(moduleState.savedWindowProc));
    }
    if (moduleState.notifyHandlerInstalled) {
        HostNotifyHandlerFn* slot = HostNotifySlot();
        if (slot)
            *slot = moduleState.savedNotifyHandler;
        moduleState.notifyHandlerInstalled = false;
    }
    // The devices would otherwise stay acquired until the process ends.
    ReleaseJoysticks();
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        memset(&moduleState, 0, sizeof moduleState);
        memset(&aircraftPaths, 0, sizeof aircraftPaths);
        memset(&menuTable, 0, sizeof menuTable);
        memset(&joystickTable, 0, sizeof joystickTable);
        moduleState.instanceHandle = instance;
        DisableThreadLibraryCalls(instance);
        StampHostVersion();
    }
    return TRUE;
}
