#include "options.h"

#include "../base/host_services.h"
#include "../base/settings.h"
#include "../window/menu_table.h"
#include "trim_controller.h"

namespace {

const char kTrimButtonPath[] = "&Modules|&Varimond|Trim &Button...";
const char kAdjustTrimIncrementsPath[] = "&Modules|&Varimond|&Adjust Trim Increments";
const char kTrimWithMouseWheelPath[] = "&Modules|&Varimond|Trim with &Mouse Wheel";

// Flips an option, saves it at once and shows it on its menu entry; answers the new value.
bool SwitchOption(bool option, const char* key, int32_t commandId, const char* path)
{
    bool on = !option;
    WriteProfileBool(key, on);
    UpdateMenuEntry(commandId, path, on);
    return on;
}

}  // namespace

int32_t LoadOptions()
{
    // The values the module was loaded with are the defaults of the settings file.
    const TrimState& state = CurrentTrimState();
    SetTrimButton(static_cast<ButtonCode>(ReadProfileHex("TrimButton", state.trimButton) & 0xFFFF));
    SetAdjustTrimIncrements(ReadProfileBool("AdjustTrimIncrements", state.adjustTrimIncrements != 0));
    SetTrimWithMouseWheel(ReadProfileBool("TrimWithMouseWheel", state.trimWithMouseWheel != 0));
    AddMenuEntry(CmdTrimButton, kTrimButtonPath, false);
    AddMenuEntry(CmdAdjustTrimIncrements, kAdjustTrimIncrementsPath,
                 state.adjustTrimIncrements != 0);
    AddMenuEntry(CmdTrimWithMouseWheel, kTrimWithMouseWheelPath, state.trimWithMouseWheel != 0);
    return ReadProfileInt("TrimFrequency", 20);
}

void HandleMenuCommand(int32_t commandId)
{
    const TrimState& state = CurrentTrimState();
    switch (commandId) {
    case CmdTrimButton:
        StartTrimButtonCapture();
        ShowText("Varimond: Press Trim Button on Joystick, ESC to cancel", 1);
        break;
    case CmdAdjustTrimIncrements:
        SetAdjustTrimIncrements(SwitchOption(state.adjustTrimIncrements != 0,
                                             "AdjustTrimIncrements", commandId,
                                             kAdjustTrimIncrementsPath));
        break;
    case CmdTrimWithMouseWheel:
        SetTrimWithMouseWheel(SwitchOption(state.trimWithMouseWheel != 0, "TrimWithMouseWheel",
                                           commandId, kTrimWithMouseWheelPath));
        break;
    default:
        break;
    }
}
