/*
 * Defines the table of trim button roles with one row per TrimButtonRole, in the enum's order, so
 * RoleRecord can index it directly by the role's value.
 */
#include "button_roles.h"

#include "trim_menu.h"

// Only the trim button acts while it is held. The take-off button acts on each press. The two
// switch rows step the trim, +1 up and -1 down, and the other rows carry no direction.
const ButtonRoleRecord kButtonRoles[kButtonRoleCount] = {
    {TrimButtonRole::Trim, "Trim Button", "Trim button", "trim button", SettingTrimButton,
     SettingTrimButtonJoystick, CmdTrimButton, "&Modules|&Varimond|Trim &Button...",
     ButtonAction::Hold, 0},
    {TrimButtonRole::Takeoff, "Take-off Trim Button", "Take-off trim button", "take-off trim button",
     SettingTakeoffTrimButton, SettingTakeoffTrimButtonJoystick, CmdTakeoffTrimButton,
     "&Modules|&Varimond|&Take-off Trim|&Button...", ButtonAction::Press, 0},
    // Up is nose up, as the simulator's trim-up key.
    {TrimButtonRole::TrimUp, "Trim Up Button", "Trim up button", "trim up button",
     SettingTrimUpButton, SettingTrimUpButtonJoystick, CmdTrimUpButton,
     "&Modules|&Varimond|Trim S&witch|&Up Button...", ButtonAction::Switch, +1},
    {TrimButtonRole::TrimDown, "Trim Down Button", "Trim down button", "trim down button",
     SettingTrimDownButton, SettingTrimDownButtonJoystick, CmdTrimDownButton,
     "&Modules|&Varimond|Trim S&witch|&Down Button...", ButtonAction::Switch, -1},
};
