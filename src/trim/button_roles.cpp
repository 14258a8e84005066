#include "button_roles.h"

#include "trim_menu.h"

const ButtonRoleRecord kButtonRoles[kButtonRoleCount] = {
    {TrimButtonRole::Trim, "Trim Button", "Trim button", "trim button", SettingTrimButton,
     SettingTrimButtonJoystick, CmdTrimButton, "&Modules|&Varimond|Trim &Button...",
     ButtonAction::Hold},
    {TrimButtonRole::Takeoff, "Take-off Trim Button", "Take-off trim button", "take-off trim button",
     SettingTakeoffTrimButton, SettingTakeoffTrimButtonJoystick, CmdTakeoffTrimButton,
     "&Modules|&Varimond|&Take-off Trim|&Button...", ButtonAction::Press},
};
