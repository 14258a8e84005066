#include "window_proc.h"

#include "../module/module_state.h"
#include "../trim/options.h"
#include "../trim/trim_controller.h"
#include "menu_bar.h"
#include "menu_table.h"
#include "tick_interval.h"

namespace {
constexpr UINT_PTR kTickTimerId = 0;
}

// Every message of the simulator's main window passes here first. Only three are looked at;
// everything else costs one call of the trim filter on its way to the simulator.
LRESULT CALLBACK ModuleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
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
            return 0;
        }
        break;
    }
    case WM_TIMER:
        // Any timer of the main window ticks, the module's own and the simulator's.
        TrimTick();
        break;
    }
    if (!TrimMessageFilter(window, message, wParam, lParam))
        return 0;
    return CallWindowProcA(moduleState.savedWindowProc, window, message, wParam, lParam);
}

UINT_PTR StartTickTimer(int32_t frequency)
{
    return SetTimer(moduleState.hostWindow, kTickTimerId, TickIntervalMilliseconds(frequency),
                    nullptr);
}
