#include "trim_menu.h"

#include "../window/menu_table.h"
#include "button_roles.h"
#include "trim_controller.h"
#include "trim_settings.h"

namespace {

// What an entry of the trim's menu does.
enum class MenuAction : uint8_t {
    ChooseButton,      // a capture of a role's button (the role's record has its command and path)
    FlipSwitch,        // a switch, joined to the settings key it flips
    SaveCurrentTrim,
    RunTakeoffTrim,
};

struct TrimMenuEntry {
    MenuAction action;
    int32_t commandId;           // ChooseButton: the role's
    const char* path;            // ChooseButton: the role's
    TrimSettingId setting;       // FlipSwitch
    TrimButtonRole role;         // ChooseButton
};

// The entries in the order of the menu: each takes the next slot of the menu table, and the
// popups fill in that order.
const TrimMenuEntry kTrimMenu[] = {
    {MenuAction::ChooseButton, 0, nullptr, TrimSettingCount, TrimButtonRole::Trim},
    {MenuAction::FlipSwitch, CmdAdjustTrimIncrements, "&Modules|&Varimond|&Adjust Trim Increments",
     SettingAdjustTrimIncrements, TrimButtonRole::Trim},
    {MenuAction::FlipSwitch, CmdTrimWithMouseWheel, "&Modules|&Varimond|Trim with &Mouse Wheel",
     SettingTrimWithMouseWheel, TrimButtonRole::Trim},
    {MenuAction::ChooseButton, 0, nullptr, TrimSettingCount, TrimButtonRole::Takeoff},
    {MenuAction::SaveCurrentTrim, CmdSaveCurrentTrim,
     "&Modules|&Varimond|&Take-off Trim|&Save Current Trim", TrimSettingCount, TrimButtonRole::Trim},
    {MenuAction::RunTakeoffTrim, CmdRunTakeoffTrim,
     "&Modules|&Varimond|&Take-off Trim|&Run to Take-off Trim", TrimSettingCount,
     TrimButtonRole::Takeoff},
    {MenuAction::ChooseButton, 0, nullptr, TrimSettingCount, TrimButtonRole::TrimUp},
    {MenuAction::ChooseButton, 0, nullptr, TrimSettingCount, TrimButtonRole::TrimDown},
};
static_assert(sizeof kTrimMenu / sizeof kTrimMenu[0] == kTrimMenuEntryCount,
              "kTrimMenuEntryCount counts the trim's entries");

int32_t CommandOf(const TrimMenuEntry& entry)
{
    return entry.action == MenuAction::ChooseButton ? RoleRecord(entry.role).menuCommand
                                                    : entry.commandId;
}

const char* PathOf(const TrimMenuEntry& entry)
{
    return entry.action == MenuAction::ChooseButton ? RoleRecord(entry.role).menuPath : entry.path;
}

bool SwitchIsOn(const TrimMenuEntry& entry)
{
    const SettingKey& key = kTrimSettingKeys[entry.setting];
    return SettingField<uint8_t>(key, &CurrentTrimOptions()) != 0;
}

// Flips a switch, saves it at once (a failed write is logged; the switch holds until the module
// stops) and shows it on its menu entry.
void Flip(const TrimMenuEntry& entry)
{
    bool on = !SwitchIsOn(entry);
    SaveSwitch(entry.setting, on);
    TrimOptionsChanged();
    UpdateMenuEntry(entry.commandId, entry.path, on);
}

}  // namespace

void RegisterTrimMenuEntries()
{
    for (const TrimMenuEntry& entry : kTrimMenu)
        AddMenuEntry(CommandOf(entry), PathOf(entry),
                     entry.action == MenuAction::FlipSwitch && SwitchIsOn(entry));
}

void RefreshTrimMenuChecks()
{
    for (const TrimMenuEntry& entry : kTrimMenu) {
        if (entry.action == MenuAction::FlipSwitch)
            UpdateMenuEntry(entry.commandId, entry.path, SwitchIsOn(entry));
    }
}

void HandleMenuCommand(int32_t commandId)
{
    for (const TrimMenuEntry& entry : kTrimMenu) {
        if (CommandOf(entry) != commandId)
            continue;
        switch (entry.action) {
        case MenuAction::ChooseButton:
            TrimButtonCommand(entry.role);
            return;
        case MenuAction::FlipSwitch:
            Flip(entry);
            return;
        case MenuAction::SaveCurrentTrim:
            SaveCurrentTrimCommand();
            return;
        case MenuAction::RunTakeoffTrim:
            RunTakeoffTrimCommand();
            return;
        }
    }
}
