// The trim's keys of the settings file, free of the platform: the settings dialog checks its fields
// by the same rows.
#include <stddef.h>

#include "trim_settings.h"

const SettingKey kTrimSettingKeys[TrimSettingCount] = {
    {"TrimButton", "0000", SettingButton, offsetof(TrimOptions, trimButton), 0, 0, nullptr},
    {"TrimButtonJoystick", "", SettingText, offsetof(TrimOptions, trimButtonJoystick), 0, 0,
     nullptr},
    {"AdjustTrimIncrements", "1", SettingBool, offsetof(TrimOptions, adjustTrimIncrements), 0, 0,
     nullptr},
    {"TrimWithMouseWheel", "0", SettingBool, offsetof(TrimOptions, trimWithMouseWheel), 0, 0,
     nullptr},
    {"ShowTrimPosition", "0", SettingBool, offsetof(TrimOptions, showTrimPosition), 0, 0, nullptr},
    {"TrimStepDegrees", "0.25", SettingDecimal, offsetof(TrimOptions, trimStepDegrees), 0.01, 5.0,
     "a step from 0.01 to 5 degrees"},
    {"TakeoffTrimButton", "ffff", SettingButton, offsetof(TrimOptions, takeoffTrimButton), 0, 0,
     nullptr},
    {"TakeoffTrimButtonJoystick", "", SettingText, offsetof(TrimOptions, takeoffTrimButtonJoystick),
     0, 0, nullptr},
    {"TrimRateDegreesPerSecond", "1.0", SettingDecimal,
     offsetof(TrimOptions, trimRateDegreesPerSecond), 0.1, 10.0,
     "a rate from 0.1 to 10 degrees a second"},
    {"TrimUpButton", "ffff", SettingButton, offsetof(TrimOptions, trimUpButton), 0, 0, nullptr},
    {"TrimUpButtonJoystick", "", SettingText, offsetof(TrimOptions, trimUpButtonJoystick), 0, 0,
     nullptr},
    {"TrimDownButton", "ffff", SettingButton, offsetof(TrimOptions, trimDownButton), 0, 0, nullptr},
    {"TrimDownButtonJoystick", "", SettingText, offsetof(TrimOptions, trimDownButtonJoystick), 0, 0,
     nullptr},
};
