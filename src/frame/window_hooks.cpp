#include "window_hooks.h"

#include "../base/host_services.h"
#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/text.h"

namespace {

HookState hooks;

// The two start-up failures that leave the module inert are the only ones the pilot is shown.
void ShowStartupFailure(const char* logLine, const char* boxFormat)
{
    LogMessage("%s", logLine);
    const char* moduleName = CurrentModuleFiles().moduleName;
    char text[kPathSize];
    FormatText(text, sizeof text, boxFormat, moduleName);
    MessageBoxA(nullptr, text, moduleName, MB_ICONWARNING);
}

}  // namespace

// The module's code stays callable for the rest of the process: another module holds its procedure
// or handler and will call it, or put it back, later; or the settings dialog's loop will return
// into it.
void PinModule()
{
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCSTR>(hooks.moduleWindowProc), &self))
        LogMessage("GetModuleHandleEx(PIN) failed (error %lu): the module may be unloaded while "
                   "another module still calls it", GetLastError());
}

namespace {

// The window procedure back, if the window still holds the module's own; true when it is kept.
// A destroyed window has no procedure to give back or keep.
bool GiveBackWindowProc()
{
    if (!hooks.windowProcInstalled)
        return false;
    if (IsWindow(hooks.hostWindow)) {
        WNDPROC current = reinterpret_cast<WNDPROC>(GetWindowLongA(hooks.hostWindow, GWL_WNDPROC));
        if (current != hooks.moduleWindowProc)
            return true;
        SetWindowLongA(hooks.hostWindow, GWL_WNDPROC, reinterpret_cast<LONG>(hooks.savedWindowProc));
    }
    hooks.windowProcInstalled = false;
    return false;
}

// The notification handler back, if the slot still holds the module's own; true when it is kept.
bool GiveBackNotifyHandler()
{
    if (!hooks.notifyHandlerInstalled)
        return false;
    HostNotifyHandlerFn* slot = HostNotifySlot();
    if (slot && *slot != hooks.moduleNotifyHandler)
        return true;
    if (slot)
        *slot = hooks.savedNotifyHandler;
    hooks.notifyHandlerInstalled = false;
    return false;
}

}  // namespace

const HookState& CurrentHooks()
{
    return hooks;
}

bool HookHostWindow(WNDPROC moduleProcedure)
{
    hooks.moduleWindowProc = moduleProcedure;
    hooks.hostWindow = FindWindowA("FS98MAIN", nullptr);
    if (!hooks.hostWindow) {
        ShowStartupFailure("FindWindow(\"FS98MAIN\") returned null",
                           "FS Window NOT found - Module %s won't work");
        return false;
    }
    hooks.savedWindowProc = reinterpret_cast<WNDPROC>(SetWindowLongA(
        hooks.hostWindow, GWL_WNDPROC, reinterpret_cast<LONG>(moduleProcedure)));
    if (!hooks.savedWindowProc) {
        ShowStartupFailure("SetWindowLong(\"handle, GWL_WNDPROC, proc\") returned null",
                           "FS Window Hook inop - %s won't work");
        return false;
    }
    hooks.windowProcInstalled = true;
    return true;
}

void HookNotifications(HostNotifyHandlerFn moduleHandler)
{
    hooks.moduleNotifyHandler = moduleHandler;
    HostNotifyHandlerFn* slot = HostNotifySlot();
    if (!slot) {
        LogMessage("No notification table from the host: aircraft and trim keys not seen");
        return;
    }
    hooks.savedNotifyHandler = *slot;
    *slot = moduleHandler;
    hooks.notifyHandlerInstalled = true;
}

// What was given back is forgotten, so a second stop has nothing left to give back.
void GiveBackHooks()
{
    bool windowKept = GiveBackWindowProc();
    bool slotKept = GiveBackNotifyHandler();
    if (!windowKept && !slotKept)
        return;
    hooks.passingThrough = true;
    PinModule();
    LogMessage("DeinitModule: the %s no longer hold%s this module's own: left in place passing "
               "everything on, module kept loaded",
               windowKept && slotKept ? "window procedure and the notification slot"
               : windowKept           ? "window procedure"
                                      : "notification slot",
               windowKept && slotKept ? "" : "s");
}
