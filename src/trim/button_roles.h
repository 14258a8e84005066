// The joystick buttons of the trim, a record per role: what the pilot reads of it, its settings
// keys, its menu entry, and how its button acts. Code that differs by role reads the record; a
// further button is one more row here (and, where it brings a mode of its own, a mode of the trim
// machine).
#pragma once
#include <stdint.h>

#include "trim_settings.h"

enum class TrimButtonRole : uint8_t { Trim, Takeoff };
constexpr int kButtonRoleCount = 2;

// How a role's button begins the role's mode.
enum class ButtonAction : uint8_t {
    Hold,     // while it is down: its mode lasts as long as it is held
    Press,    // each press: down after it was seen up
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
};

extern const ButtonRoleRecord kButtonRoles[kButtonRoleCount];

constexpr int RoleIndex(TrimButtonRole role) { return static_cast<int>(role); }
inline const ButtonRoleRecord& RoleRecord(TrimButtonRole role)
{
    return kButtonRoles[RoleIndex(role)];
}
