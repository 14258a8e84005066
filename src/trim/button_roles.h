// The joystick buttons of the trim, a record per role: what the pilot reads of it, its settings
// keys, its menu entry, and how its button acts. Code that differs by role reads the record; a
// further button is one more row here (and, where it brings a mode of its own, a mode of the trim
// machine).
#pragma once
#include <stdint.h>

#include "trim_settings.h"

enum class TrimButtonRole : uint8_t { Trim, Takeoff, TrimUp, TrimDown };
constexpr int kButtonRoleCount = 4;

// How a role's button begins the role's mode.
enum class ButtonAction : uint8_t {
    Hold,      // while it is down: its mode lasts as long as it is held
    Press,     // each press: down after it was seen up
    Switch,    // a trim switch: each press a step, held past a moment the trim runs
};

struct ButtonRoleRecord {
    TrimButtonRole role;
    const char* title;          // "Trim Button": on screen and in the menu
    const char* logTitle;       // "Trim button": a log line that begins with it
    const char* lowerTitle;     // "trim button": within a log line
    TrimSettingId codeSetting;  // the button's code in the settings file
    TrimSettingId stickSetting; // the name of its joystick
    int32_t menuCommand;        // the menu entry that chooses it
    const char* menuPath;
    ButtonAction action;
    int direction;              // a trim switch's: +1 nose up, -1 nose down; 0 for the others
};

extern const ButtonRoleRecord kButtonRoles[kButtonRoleCount];

constexpr int RoleIndex(TrimButtonRole role) { return static_cast<int>(role); }
// Whether a role's button acts on each press (it must be seen up after every mode's end).
inline bool ActsOnPress(ButtonAction action) { return action != ButtonAction::Hold; }
inline const ButtonRoleRecord& RoleRecord(TrimButtonRole role)
{
    return kButtonRoles[RoleIndex(role)];
}
