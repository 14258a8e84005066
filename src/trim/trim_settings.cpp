#include "trim_settings.h"

#include <stddef.h>

#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/settings.h"
#include "../base/text.h"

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
};

namespace {

TrimOptions options;
bool builtInDefaultsApplied = false;

// The options, holding the built-in defaults until the keys are read.
TrimOptions& Options()
{
    if (!builtInDefaultsApplied) {
        ApplyBuiltInDefaults(kTrimSettingKeys, TrimSettingCount, &options);
        builtInDefaultsApplied = true;
    }
    return options;
}

}  // namespace

const TrimOptions& CurrentTrimOptions()
{
    return Options();
}

void ReadTrimSettings()
{
    ReadSettingKeys(kTrimSettingKeys, TrimSettingCount, &Options());
}

bool SaveSwitch(TrimSettingId id, bool on)
{
    const SettingKey& key = kTrimSettingKeys[id];
    if (key.kind != SettingBool)
        return false;
    SettingField<uint8_t>(key, &Options()) = on ? 1 : 0;
    if (WriteSettingKey(key, &Options()))
        return true;
    LogMessage("Cannot write %s: %s not saved", CurrentModuleFiles().settingsPath, key.name);
    return false;
}

bool SaveButton(TrimSettingId codeKey, TrimSettingId stickKey, ButtonCode code,
                const char* joystickName)
{
    TrimOptions& saved = Options();
    const SettingKey& codeSetting = kTrimSettingKeys[codeKey];
    const SettingKey& stickSetting = kTrimSettingKeys[stickKey];
    SettingField<ButtonCode>(codeSetting, &saved) = code;
    // In the form the file keeps, so that the name read back at the next start is this one.
    CopySettingValue(&SettingField<char>(stickSetting, &saved), kSettingTextSize,
                     joystickName ? joystickName : "");
    bool codeWritten = WriteSettingKey(codeSetting, &saved);
    bool stickWritten = WriteSettingKey(stickSetting, &saved);
    return codeWritten && stickWritten;
}
