// The trim's keys of the settings file, free of the platform: the settings dialog checks its fields
// by the same rows.
#include <stddef.h>

#include "trim_settings.h"

// The rows follow TrimSettingId's order, because the array is indexed by it. Each row gives the
// key's name, its built-in default text, its kind and the TrimOptions field it fills by offsetof.
// The two decimal rows also give a range, 0.01 to 5.0 and 0.1 to 10.0, and two texts naming the
// value and its unit. Button keys default to ffff, which the options' comments give as none; the
// trim button alone defaults to 0000.
const SettingKey kTrimSettingKeys[TrimSettingCount] = {
    {"TrimButton", "0000", SettingButton, offsetof(TrimOptions, trimButton), 0, 0, nullptr, nullptr},
    {"TrimButtonJoystick", "", SettingText, offsetof(TrimOptions, trimButtonJoystick), 0, 0,
     nullptr, nullptr},
    {"AdjustTrimIncrements", "1", SettingBool, offsetof(TrimOptions, adjustTrimIncrements), 0, 0,
     nullptr, nullptr},
    {"TrimWithMouseWheel", "0", SettingBool, offsetof(TrimOptions, trimWithMouseWheel), 0, 0,
     nullptr, nullptr},
    {"ShowTrimPosition", "0", SettingBool, offsetof(TrimOptions, showTrimPosition), 0, 0, nullptr,
     nullptr},
    {"TrimStepDegrees", "0.25", SettingDecimal, offsetof(TrimOptions, trimStepDegrees), 0.01, 5.0,
     "a step", "degrees"},
    {"TakeoffTrimButton", "ffff", SettingButton, offsetof(TrimOptions, takeoffTrimButton), 0, 0,
     nullptr, nullptr},
    {"TakeoffTrimButtonJoystick", "", SettingText, offsetof(TrimOptions, takeoffTrimButtonJoystick),
     0, 0, nullptr, nullptr},
    {"TrimRateDegreesPerSecond", "1.0", SettingDecimal,
     offsetof(TrimOptions, trimRateDegreesPerSecond), 0.1, 10.0, "a rate", "degrees a second"},
    {"TrimUpButton", "ffff", SettingButton, offsetof(TrimOptions, trimUpButton), 0, 0, nullptr,
     nullptr},
    {"TrimUpButtonJoystick", "", SettingText, offsetof(TrimOptions, trimUpButtonJoystick), 0, 0,
     nullptr, nullptr},
    {"TrimDownButton", "ffff", SettingButton, offsetof(TrimOptions, trimDownButton), 0, 0, nullptr,
     nullptr},
    {"TrimDownButtonJoystick", "", SettingText, offsetof(TrimOptions, trimDownButtonJoystick), 0, 0,
     nullptr, nullptr},
};
