#include "trim_settings.h"

#include <stddef.h>

#include "button_roles.h"

namespace {

TrimOptions options;
bool builtInDefaultsApplied = false;
// What reading each key at the last start found; Used for a key written since (the file's text is
// the value in use).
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

SettingTable TrimSettingTable()
{
    return {kTrimSettingKeys, TrimSettingCount, &Options(), found};
}

bool SaveSwitch(TrimSettingId id, bool on)
{
    if (kTrimSettingKeys[id].kind != SettingBool)
        return false;
    uint8_t value = on ? 1 : 0;
    if (UseSettingValue(TrimSettingTable(), id, &value, true))
        return true;
    LogNotSaved(kTrimSettingKeys[id]);
    return false;
}

ButtonSaved SaveButton(TrimButtonRole role, ButtonCode code, const char* joystickName)
{
    const ButtonRoleRecord& record = RoleRecord(role);
    SettingTable table = TrimSettingTable();
    ButtonSaved saved;
    saved.code = UseSettingValue(table, record.codeSetting, &code, true);
    saved.stick =
        UseSettingValue(table, record.stickSetting, joystickName ? joystickName : "", true);
    return saved;
}
