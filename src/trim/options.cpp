#include "options.h"

#include "../module/host_services.h"
#include "../module/settings.h"
#include "../window/menu_table.h"
#include "../window/window_proc.h"
#include "trim_controller.h"

namespace {

const char kTrimButtonPath[] = "&Modules|&Varimond|Trim &Button...";
const char kAdjustTrimIncrementsPath[] = "&Modules|&Varimond|&Adjust Trim Increments";
const char kTrimWithMouseWheelPath[] = "&Modules|&Varimond|Trim with &Mouse Wheel";

void SwitchOption(uint8_t& option, const char* key, int32_t commandId, const char* path)
{
    option = option ? 0 : 1;
    WriteProfileBool(key, option != 0);
    UpdateMenuEntry(commandId, path, option != 0);
}

}  // namespace

void LoadOptions()
{
    // The values the module was loaded with are the defaults of the settings file.
    trimState.trimButton =
        static_cast<ButtonCode>(ReadProfileHex("TrimButton", trimState.trimButton) & 0xFFFF);
    trimState.adjustTrimIncrements =
        ReadProfileBool("AdjustTrimIncrements", trimState.adjustTrimIncrements != 0) ? 1 : 0;
    trimState.trimWithMouseWheel =
        ReadProfileBool("TrimWithMouseWheel", trimState.trimWithMouseWheel != 0) ? 1 : 0;
    AddMenuEntry(CmdTrimButton, kTrimButtonPath, false);
    AddMenuEntry(CmdAdjustTrimIncrements, kAdjustTrimIncrementsPath,
                 trimState.adjustTrimIncrements != 0);
    AddMenuEntry(CmdTrimWithMouseWheel, kTrimWithMouseWheelPath, trimState.trimWithMouseWheel != 0);
    StartTickTimer(ReadProfileInt("TrimFrequency", 20));
}

void HandleMenuCommand(int32_t commandId)
{
    switch (commandId) {
    case CmdTrimButton:
        trimState.holding = 0;
        trimState.capturing = 1;
        ShowText("Varimond: Press Trim Button on Joystick, ESC to cancel", 1);
        break;
    case CmdAdjustTrimIncrements:
        SwitchOption(trimState.adjustTrimIncrements, "AdjustTrimIncrements", commandId,
                     kAdjustTrimIncrementsPath);
        break;
    case CmdTrimWithMouseWheel:
        SwitchOption(trimState.trimWithMouseWheel, "TrimWithMouseWheel", commandId,
                     kTrimWithMouseWheelPath);
        break;
    default:
        break;
    }
}
