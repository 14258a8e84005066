#include "dispatch.h"

#include "../aircraft/aircraft.h"
#include "../base/fpu.h"
#include "../dialog/settings_dialog.h"
#include "../dialog/settings_form.h"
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
    // The keys the dialog shows of the frame's, in its order: Logging alone.
    static_assert(FormFrameKeyCount == 1, "the frame lends the dialog Logging");
    FrameSettings fileSettings;
    SettingRead found[FormFrameKeyCount];
    const SettingTable frameKeys = {&kFrameSettingKeys[SettingLogging], FormFrameKeyCount,
                                    &fileSettings, found};
    SettingsDialogEnd end =
        RunSettingsDialog(ModuleInstance(), window, frameKeys, LoadedAircraft());
    if (end == SettingsDialogEnd::Applied)
        LogSettingsInUse();
}

// The module's share of each message it looks at; false when the module consumed it.

bool RefreshMenu(HWND window, WPARAM)
{
    // Before the simulator paints its menu bar, so a replaced bar gets the entries back.
    ApplyMenuEntries(window);
    return true;
}

bool Command(HWND window, WPARAM wParam)
{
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

bool Tick(HWND, WPARAM)
{
    // Any timer of the main window ticks, the module's own and the simulator's.
    TrimTick();
    return true;
}

bool KeyDown(HWND, WPARAM wParam)
{
    return wParam == VK_ESCAPE ? TrimEscape() : true;
}

bool Wheel(HWND, WPARAM wParam)
{
    // The delta (120 a notch, away from the pilot positive) in the high word, the keys and mouse
    // buttons held in the low one; the message time tells a message seen twice.
    return TrimWheel(static_cast<int16_t>(HIWORD(wParam)), LOWORD(wParam) != 0,
                     static_cast<int32_t>(GetMessageTime()));
}

typedef bool (*WindowMessageHandler)(HWND window, WPARAM wParam);

// The one place that knows which messages of the main window the module looks at, and which
// subsystem each goes to. Every other message goes straight on to the simulator.
struct WindowMessageRow {
    UINT message;
    WindowMessageHandler handle;
};

const WindowMessageRow kWindowMessages[] = {
    {WM_NCPAINT, RefreshMenu}, {WM_COMMAND, Command}, {WM_TIMER, Tick},
    {WM_KEYDOWN, KeyDown},     {WM_MOUSEWHEEL, Wheel},
};

WindowMessageHandler HandlerOf(UINT message)
{
    for (const WindowMessageRow& row : kWindowMessages) {
        if (row.message == message)
            return row.handle;
    }
    return nullptr;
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
        return TrimHostEvent(code);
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

// Every message of the simulator's main window passes here first. Only the messages of the table
// above are looked at, under the module's own FPU control word (the host's comes back before the
// host's procedure); everything else goes straight on, the FPU untouched.
LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HookState& hooks = CurrentHooks();
    if (!hooks.passingThrough) {
        if (WindowMessageHandler handle = HandlerOf(message)) {
            HostFpuEntry entry;
            EnterModuleFpu(entry);
            bool passOn = handle(window, wParam);
            LeaveModuleFpu(entry);
            if (!passOn)
                return 0;
        }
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
