#include "trim_settings.h"

#include <string.h>

#include "../base/log.h"
#include "../base/settings.h"
#include "../base/text.h"
#include "../base/value_parse.h"

const SettingKey kSettingKeys[SettingCount] = {
    {"TrimButton", "0000", SettingHex},
    {"TrimButtonJoystick", "", SettingText},
    {"AdjustTrimIncrements", "1", SettingBool},
    {"TrimWithMouseWheel", "0", SettingBool},
    {"TrimFrequency", "20", SettingInt},
    {"Logging", "0", SettingInt},
    {"ShowTrimPosition", "0", SettingBool},
    {"TrimStepDegrees", "0.25", SettingStepDegrees},
};

namespace {

TrimOptions options;
bool builtInDefaultsApplied = false;

void ApplyBuiltInDefaults();

// The saved options, holding the built-in defaults until a key is read.
TrimOptions& Options()
{
    if (!builtInDefaultsApplied)
        ApplyBuiltInDefaults();
    return options;
}

// Where each key's value lives in `options`, of the type its kind says.
void* const kFields[SettingCount] = {
    &options.trimButton,      options.trimButtonJoystick, &options.adjustTrimIncrements,
    &options.trimWithMouseWheel, &options.trimFrequency,  &options.logging,
    &options.showTrimPosition, &options.trimStepDegrees,
};

bool ValidStep(double degrees)
{
    return degrees >= 0.01 && degrees <= 5.0;
}

// A step is used only when its whole text is a decimal number with a point from 0.01 to 5;
// anything else gives the standard step, and the log says so.
void ReadStepDegrees(const SettingKey& key, double& degrees)
{
    char text[64];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    double value = 0.0;
    if (ParsePointDecimal(text, &value) && ValidStep(value)) {
        degrees = value;
        return;
    }
    degrees = kDefaultTrimStepDegrees;
    LogMessage("%s=%s is not a step from 0.01 to 5 degrees: 0.25 used", key.name, text);
}

// The built-in defaults, read from the table as a settings file would hold them.
void ApplyBuiltInDefaults()
{
    for (int id = 0; id < SettingCount; ++id) {
        const SettingKey& key = kSettingKeys[id];
        void* field = kFields[id];
        switch (key.kind) {
        case SettingHex:
            *static_cast<ButtonCode*>(field) =
                static_cast<ButtonCode>(ParseHexValue(key.builtInDefault) & 0xFFFF);
            break;
        case SettingText:
            CopyText(static_cast<char*>(field), kSettingTextSize, key.builtInDefault);
            break;
        case SettingBool:
            *static_cast<uint8_t*>(field) = ParseDecimalValue(key.builtInDefault) != 0.0;
            break;
        case SettingInt:
            *static_cast<int32_t*>(field) = static_cast<int32_t>(ParseDecimalValue(key.builtInDefault));
            break;
        case SettingStepDegrees:
            ParsePointDecimal(key.builtInDefault, static_cast<double*>(field));
            break;
        }
    }
    builtInDefaultsApplied = true;
}

}  // namespace

const TrimOptions& CurrentTrimOptions()
{
    return Options();
}

void ReadSetting(SettingId id)
{
    Options();
    const SettingKey& key = kSettingKeys[id];
    void* field = kFields[id];
    switch (key.kind) {
    case SettingHex: {
        ButtonCode& code = *static_cast<ButtonCode*>(field);
        code = static_cast<ButtonCode>(ReadProfileHex(key.name, code) & 0xFFFF);
        break;
    }
    case SettingText: {
        char text[kSettingTextSize];
        if (ReadProfileText(key.name, text, sizeof text))
            CopyText(static_cast<char*>(field), kSettingTextSize, text);
        break;
    }
    case SettingBool: {
        uint8_t& on = *static_cast<uint8_t*>(field);
        on = ReadProfileBool(key.name, on != 0) ? 1 : 0;
        break;
    }
    case SettingInt: {
        int32_t& value = *static_cast<int32_t*>(field);
        value = ReadProfileInt(key.name, value);
        break;
    }
    case SettingStepDegrees:
        ReadStepDegrees(key, *static_cast<double*>(field));
        break;
    }
}

void ReadSettings()
{
    // "Logging" is read first of all, before the log is open (LoggingWanted).
    for (int id = 0; id < SettingCount; ++id) {
        if (id != SettingLogging)
            ReadSetting(static_cast<SettingId>(id));
    }
}

void SaveSwitch(SettingId id, bool on)
{
    if (kSettingKeys[id].kind != SettingBool)
        return;
    Options();
    *static_cast<uint8_t*>(kFields[id]) = on ? 1 : 0;
    WriteProfileBool(kSettingKeys[id].name, on);
}

void SaveTrimButton(ButtonCode code, const char* joystickName)
{
    Options().trimButton = code;
    // In the form the file keeps, so that the name read back at the next start is this one.
    CopySettingValue(options.trimButtonJoystick, sizeof options.trimButtonJoystick,
                     joystickName ? joystickName : "");
    WriteProfileHex(kSettingKeys[SettingTrimButton].name, code);
    WriteProfileText(kSettingKeys[SettingTrimButtonJoystick].name, options.trimButtonJoystick);
}
