#include "dispatch.h"

#include <string.h>

#include "../aircraft/aircraft.h"
#include "../base/fpu.h"
#include "../trim/options.h"
#include "../trim/trim_controller.h"
#include "../window/menu_bar.h"
#include "../window/menu_table.h"
#include "module_state.h"

namespace {

// The module's share of a window message; false when the module consumed it.
bool HandleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCPAINT:
        // Before the simulator paints its menu bar, so a replaced bar gets the entries back.
        ApplyMenuEntries(window);
        break;
    case WM_COMMAND: {
        int32_t commandId = LOWORD(wParam);
        if (IsMenuCommand(commandId)) {
            HandleMenuCommand(commandId);
            ApplyMenuEntries(window);
            return false;
        }
        break;
    }
    case WM_TIMER:
        // Any timer of the main window ticks, the module's own and the simulator's.
        TrimTick();
        break;
    }
    return TrimMessageFilter(window, message, wParam, lParam);
}

// The module's share of a notification; false when the module consumed it.
bool HandleNotification(int32_t kind, int32_t code, void* record)
{
    if (kind == NotifyAircraftLoadedKind && code == NotifyAircraftLoadedCode) {
        // The aircraft's files are read before the host's own handler sees the notification.
        const char* info = nullptr;
        if (record)
            memcpy(&info, static_cast<const char*>(record) + kNotifyAircraftInfoOffset, sizeof info);
        if (info)
            LoadAircraftParameters(info);
        EndHoldForNewAircraft();
        return true;
    }
    if (kind == NotifyEvent)
        return TrimKeyFilter(code);
    return true;
}

int32_t PassOn(int32_t kind, int32_t code, void* record)
{
    HostNotifyHandlerFn saved = CurrentModuleState().savedNotifyHandler;
    if (!saved)
        return 1;    // no handler of the host's before the module: let the host go on
    return saved(kind, code, record);
}

}  // namespace

// Every message of the simulator's main window passes here first. Only three are looked at;
// everything else costs one call of the trim filter on its way to the simulator. The module's
// work runs under its own FPU control word; the host's comes back before the host's procedure.
LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const ModuleState& state = CurrentModuleState();
    if (!state.passingThrough) {
        HostFpuEntry entry;
        EnterModuleFpu(entry);
        bool passOn = HandleWindowMessage(window, message, wParam, lParam);
        LeaveModuleFpu(entry);
        if (!passOn)
            return 0;
    }
    return CallWindowProcA(state.savedWindowProc, window, message, wParam, lParam);
}

int32_t HOST_API ModuleNotifyHandler(int32_t kind, int32_t code, void* record)
{
    if (!CurrentModuleState().passingThrough) {
        HostFpuEntry entry;
        EnterModuleFpu(entry);
        bool passOn = HandleNotification(kind, code, record);
        LeaveModuleFpu(entry);
        if (!passOn)
            return 0;
    }
    return PassOn(kind, code, record);
}
