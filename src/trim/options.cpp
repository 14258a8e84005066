#include "options.h"

#include "../base/host_services.h"
#include "../base/log.h"
#include "../joystick/joystick.h"
#include "../window/menu_table.h"
#include "trim_controller.h"
#include "trim_settings.h"

namespace {

const char kTrimButtonPath[] = "&Modules|&Varimond|Trim &Button...";
const char kAdjustTrimIncrementsPath[] = "&Modules|&Varimond|&Adjust Trim Increments";
const char kTrimWithMouseWheelPath[] = "&Modules|&Varimond|Trim with &Mouse Wheel";

// Flips a switch, saves it at once and shows it on its menu entry.
void Switch(SettingId setting, bool wasOn, int32_t commandId, const char* path)
{
    bool on = !wasOn;
    SaveSwitch(setting, on);
    UpdateMenuEntry(commandId, path, on);
}

// The saved trim button on the device that has the saved name now, wherever DirectInput put it;
// with no name saved, the saved device index as it is. A device of that name that is not attached
// means no trim button: never another device's button.
ButtonCode TrimButtonInUse(const TrimOptions& options)
{
    if (options.trimButton == kNoButton || options.trimButtonJoystick[0] == '\0')
        return options.trimButton;
    int slot = FindJoystickByName(options.trimButtonJoystick, ButtonDevice(options.trimButton));
    if (slot < 0) {
        LogMessage("Trim button's joystick \"%s\" is not attached: no trim button",
                   options.trimButtonJoystick);
        return kNoButton;
    }
    return MakeButtonCode(slot, ButtonIndex(options.trimButton));
}

}  // namespace

bool LoggingWanted()
{
    ReadSetting(SettingLogging);
    return CurrentTrimOptions().logging != 0;
}

int32_t LoadOptions()
{
    ReadSettings();
    const TrimOptions& options = CurrentTrimOptions();
    SetTrimButton(TrimButtonInUse(options));
    AddMenuEntry(CmdTrimButton, kTrimButtonPath, false);
    AddMenuEntry(CmdAdjustTrimIncrements, kAdjustTrimIncrementsPath,
                 options.adjustTrimIncrements != 0);
    AddMenuEntry(CmdTrimWithMouseWheel, kTrimWithMouseWheelPath, options.trimWithMouseWheel != 0);
    return options.trimFrequency;
}

void HandleMenuCommand(int32_t commandId)
{
    const TrimOptions& options = CurrentTrimOptions();
    switch (commandId) {
    case CmdTrimButton:
        // Without a joystick no button can be pressed: a capture would never end, and it would
        // hold the trim keys back meanwhile.
        if (JoystickCount() == 0) {
            ShowText("Varimond: No joystick found", 4);
            LogMessage("No joystick found: Trim Button... starts no capture");
            break;
        }
        StartTrimButtonCapture();
        ShowText("Varimond: Press Trim Button on Joystick, ESC to cancel", 1);
        break;
    case CmdAdjustTrimIncrements:
        Switch(SettingAdjustTrimIncrements, options.adjustTrimIncrements != 0, commandId,
               kAdjustTrimIncrementsPath);
        break;
    case CmdTrimWithMouseWheel:
        Switch(SettingTrimWithMouseWheel, options.trimWithMouseWheel != 0, commandId,
               kTrimWithMouseWheelPath);
        break;
    default:
        break;
    }
}
