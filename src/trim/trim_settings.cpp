#include "trim_settings.h"

#include <stddef.h>

#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/settings.h"
#include "../base/text.h"

const SettingKey kTrimSettingKeys[TrimSettingCount] = {
    {"TrimButton", "0000", SettingHex, offsetof(TrimOptions, trimButton), 0, 0, nullptr},
    {"TrimButtonJoystick", "", SettingText, offsetof(TrimOptions, trimButtonJoystick), 0, 0,
     nullptr},
    {"AdjustTrimIncrements", "1", SettingBool, offsetof(TrimOptions, adjustTrimIncrements), 0, 0,
     nullptr},
    {"TrimWithMouseWheel", "0", SettingBool, offsetof(TrimOptions, trimWithMouseWheel), 0, 0,
     nullptr},
    {"ShowTrimPosition", "0", SettingBool, offsetof(TrimOptions, showTrimPosition), 0, 0, nullptr},
    {"TrimStepDegrees", "0.25", SettingDecimal, offsetof(TrimOptions, trimStepDegrees), 0.01, 5.0,
     "a step from 0.01 to 5 degrees"},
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
    reinterpret_cast<uint8_t*>(&Options())[key.offset] = on ? 1 : 0;
    if (WriteProfileBool(key.name, on))
        return true;
    LogMessage("Cannot write %s: %s not saved", CurrentModuleFiles().settingsPath, key.name);
    return false;
}

bool SaveTrimButton(ButtonCode code, const char* joystickName)
{
    Options().trimButton = code;
    // In the form the file keeps, so that the name read back at the next start is this one.
    CopySettingValue(options.trimButtonJoystick, sizeof options.trimButtonJoystick,
                     joystickName ? joystickName : "");
    bool buttonWritten = WriteProfileHex(kTrimSettingKeys[SettingTrimButton].name, code);
    bool nameWritten = WriteProfileText(kTrimSettingKeys[SettingTrimButtonJoystick].name,
                                        options.trimButtonJoystick);
    if (buttonWritten && nameWritten)
        return true;
    LogMessage("Cannot write %s: the trim button is not saved", CurrentModuleFiles().settingsPath);
    return false;
}
