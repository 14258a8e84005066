#include "dispatch.h"

#include "../aircraft/aircraft.h"
#include "../base/fpu.h"
#include "../dialog/settings_dialog.h"
#include "../trim/trim_controller.h"
#include "../trim/trim_menu.h"
#include "../window/menu_bar.h"
#include "../window/menu_table.h"
#include "frame_settings.h"
#include "lifecycle.h"
#include "window_hooks.h"

namespace {

// The settings dialog, modal: this returns when it closes. Values it put in use are logged anew,
// unless the module stopped while it was open.
void RunSettings(HWND window)
{
    FrameSettings fileSettings;
    LoggingSetting logging = {&kFrameSettingKeys[SettingLogging], &fileSettings};
    SettingsDialogEnd end = RunSettingsDialog(ModuleInstance(), window, logging, LoadedAircraft());
    if (end == SettingsDialogEnd::Applied)
        LogSettingsInUse();
}

// The module's share of a window message; false when the module consumed it. The one place
// that knows which messages the module looks at, and which subsystem each goes to.
bool HandleWindowMessage(HWND window, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_NCPAINT:
        // Before the simulator paints its menu bar, so a replaced bar gets the entries back.
        ApplyMenuEntries(window);
        return true;
    case WM_COMMAND: {
        int32_t commandId = LOWORD(wParam);
        if (!IsMenuCommand(commandId))
            return true;
        if (commandId == CmdSettings)
            RunSettings(window);
        else
            HandleMenuCommand(commandId);
        ApplyMenuEntries(window);
        return false;
    }
    case WM_TIMER:
        // Any timer of the main window ticks, the module's own and the simulator's.
        TrimTick();
        return true;
    case WM_KEYDOWN:
        return wParam == VK_ESCAPE ? TrimEscape() : true;
    case WM_MOUSEWHEEL:
        // The delta (120 a notch, away from the pilot positive) in the high word, the keys and
        // mouse buttons held in the low one; the message time tells a message seen twice.
        return TrimWheel(static_cast<int16_t>(HIWORD(wParam)), LOWORD(wParam) != 0,
                         static_cast<int32_t>(GetMessageTime()));
    default:
        return true;
    }
}

// The module's share of a notification; false when the module consumed it.
bool HandleNotification(int32_t kind, int32_t code, void* record)
{
    if (kind == NotifyAircraftLoadedKind && code == NotifyAircraftLoadedCode) {
        // The aircraft's files are read before the host's own handler sees the notification. A
        // notification without its record reads nothing: the limit held stays.
        if (const char* aircraft = AircraftRecordOfNotification(record))
            LoadAircraftParameters(aircraft);
        TrimAircraftLoaded(LoadedAircraft());
        return true;
    }
    if (kind == NotifyEvent)
        return TrimKeyEvent(code);
    return true;
}

int32_t PassOn(int32_t kind, int32_t code, void* record)
{
    HostNotifyHandlerFn saved = CurrentHooks().savedNotifyHandler;
    if (!saved)
        return 1;    // no handler of the host's before the module: let the host go on
    return saved(kind, code, record);
}

}  // namespace

AircraftInUse LoadedAircraft()
{
    return {CurrentTrimParameters().trimLimit, CurrentAircraftTitle(), CurrentAircraftFlightModel()};
}

// Every message of the simulator's main window passes here first. Only five are looked at;
// everything else goes straight on to the simulator. The module's work runs under its own FPU
// control word; the host's comes back before the host's procedure.
LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HookState& hooks = CurrentHooks();
    if (!hooks.passingThrough) {
        HostFpuEntry entry;
        EnterModuleFpu(entry);
        bool passOn = HandleWindowMessage(window, message, wParam);
        LeaveModuleFpu(entry);
        if (!passOn)
            return 0;
    }
    return CallWindowProcA(hooks.savedWindowProc, window, message, wParam, lParam);
}

int32_t HOST_API ModuleNotifyHandler(int32_t kind, int32_t code, void* record)
{
    if (!CurrentHooks().passingThrough) {
        HostFpuEntry entry;
        EnterModuleFpu(entry);
        bool passOn = HandleNotification(kind, code, record);
        LeaveModuleFpu(entry);
        if (!passOn)
            return 0;
    }
    return PassOn(kind, code, record);
}
