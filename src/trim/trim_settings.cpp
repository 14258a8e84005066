#include "trim_settings.h"

#include <stddef.h>

#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/settings.h"
#include "../base/text.h"


namespace {

TrimOptions options;
bool builtInDefaultsApplied = false;
// What reading each key at the last start found.
SettingRead found[TrimSettingCount];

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
    ReadSettingKeys(kTrimSettingKeys, TrimSettingCount, &Options(), found);
}

bool TrimSettingRefused(TrimSettingId id)
{
    return found[id] == SettingRead::Refused;
}

bool UseTrimSetting(TrimSettingId id, const void* value, bool write)
{
    const SettingKey& key = kTrimSettingKeys[id];
    AssignSettingValue(key, &Options(), value);
    if (!write || WriteSettingKey(key, &Options())) {
        // Written now: the file's own text is this value.
        if (write)
            found[id] = SettingRead::Used;
        return true;
    }
    LogMessage("Cannot write %s: %s not saved", CurrentModuleFiles().settingsPath, key.name);
    return false;
}

bool SaveSwitch(TrimSettingId id, bool on)
{
    if (kTrimSettingKeys[id].kind != SettingBool)
        return false;
    uint8_t value = on ? 1 : 0;
    return UseTrimSetting(id, &value, true);
}

bool SaveButton(TrimSettingId codeKey, TrimSettingId stickKey, ButtonCode code,
                const char* joystickName)
{
    TrimOptions& saved = Options();
    const SettingKey& codeSetting = kTrimSettingKeys[codeKey];
    const SettingKey& stickSetting = kTrimSettingKeys[stickKey];
    AssignSettingValue(codeSetting, &saved, &code);
    AssignSettingValue(stickSetting, &saved, joystickName ? joystickName : "");
    bool codeWritten = WriteSettingKey(codeSetting, &saved);
    bool stickWritten = WriteSettingKey(stickSetting, &saved);
    return codeWritten && stickWritten;
}
