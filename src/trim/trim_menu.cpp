#include "trim_menu.h"

#include "../window/menu_table.h"
#include "trim_controller.h"
#include "trim_settings.h"

namespace {

const char kTrimButtonPath[] = "&Modules|&Varimond|Trim &Button...";
const char kTakeoffTrimButtonPath[] = "&Modules|&Varimond|&Take-off Trim|&Button...";
const char kSaveCurrentTrimPath[] = "&Modules|&Varimond|&Take-off Trim|&Save Current Trim";

// A switch of the menu: its command, its place in the menu bar and the settings key it flips.
struct MenuSwitch {
    int32_t commandId;
    const char* path;
    TrimSettingId setting;
};

const MenuSwitch kMenuSwitches[] = {
    {CmdAdjustTrimIncrements, "&Modules|&Varimond|&Adjust Trim Increments",
     SettingAdjustTrimIncrements},
    {CmdTrimWithMouseWheel, "&Modules|&Varimond|Trim with &Mouse Wheel", SettingTrimWithMouseWheel},
};

bool SwitchIsOn(const MenuSwitch& menuSwitch)
{
    const TrimOptions& options = CurrentTrimOptions();
    const SettingKey& key = kTrimSettingKeys[menuSwitch.setting];
    return SettingField<uint8_t>(key, &options) != 0;
}

// Flips a switch, saves it at once (a failed write is logged; the switch holds until the module
// stops) and shows it on its menu entry.
void Flip(const MenuSwitch& menuSwitch)
{
    bool on = !SwitchIsOn(menuSwitch);
    SaveSwitch(menuSwitch.setting, on);
    TrimOptionsChanged();
    UpdateMenuEntry(menuSwitch.commandId, menuSwitch.path, on);
}

}  // namespace

void RegisterTrimMenuEntries()
{
    AddMenuEntry(CmdTrimButton, kTrimButtonPath, false);
    for (const MenuSwitch& menuSwitch : kMenuSwitches)
        AddMenuEntry(menuSwitch.commandId, menuSwitch.path, SwitchIsOn(menuSwitch));
    AddMenuEntry(CmdTakeoffTrimButton, kTakeoffTrimButtonPath, false);
    AddMenuEntry(CmdSaveCurrentTrim, kSaveCurrentTrimPath, false);
}

void HandleMenuCommand(int32_t commandId)
{
    if (commandId == CmdTrimButton) {
        TrimButtonCommand();
        return;
    }
    if (commandId == CmdTakeoffTrimButton) {
        TakeoffTrimButtonCommand();
        return;
    }
    if (commandId == CmdSaveCurrentTrim) {
        SaveCurrentTrimCommand();
        return;
    }
    for (const MenuSwitch& menuSwitch : kMenuSwitches) {
        if (menuSwitch.commandId == commandId)
            Flip(menuSwitch);
    }
}
