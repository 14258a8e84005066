#include "setting_keys.h"

#include "log.h"
#include "settings.h"
#include "text.h"
#include "value_parse.h"

namespace {

template <typename Value>
Value& Field(const SettingKey& key, void* record)
{
    return *reinterpret_cast<Value*>(static_cast<char*>(record) + key.offset);
}

bool InRange(const SettingKey& key, double value)
{
    return value >= key.minimum && value <= key.maximum;
}

// A decimal value is used only when its whole text is a decimal number with a point within the
// key's range; anything else gives the built-in default, and the log says so.
void ReadDecimal(const SettingKey& key, double& value)
{
    char text[64];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    double read = 0.0;
    if (ParsePointDecimal(text, &read) && InRange(key, read)) {
        value = read;
        return;
    }
    ParsePointDecimal(key.builtInDefault, &value);
    LogMessage("%s=%s is not %s: %s used", key.name, text, key.meaning, key.builtInDefault);
}

}  // namespace

void ApplyBuiltInDefaults(const SettingKey* keys, int count, void* record)
{
    for (int i = 0; i < count; ++i) {
        const SettingKey& key = keys[i];
        switch (key.kind) {
        case SettingHex:
            Field<uint16_t>(key, record) =
                static_cast<uint16_t>(ParseHexValue(key.builtInDefault) & 0xFFFF);
            break;
        case SettingText:
            CopyText(&Field<char>(key, record), kSettingTextSize, key.builtInDefault);
            break;
        case SettingBool:
            Field<uint8_t>(key, record) = ParseDecimalValue(key.builtInDefault) != 0.0;
            break;
        case SettingInt:
            Field<int32_t>(key, record) = static_cast<int32_t>(ParseDecimalValue(key.builtInDefault));
            break;
        case SettingDecimal:
            ParsePointDecimal(key.builtInDefault, &Field<double>(key, record));
            break;
        }
    }
}

void ReadSettingKey(const SettingKey& key, void* record)
{
    switch (key.kind) {
    case SettingHex: {
        uint16_t& code = Field<uint16_t>(key, record);
        code = static_cast<uint16_t>(ReadProfileHex(key.name, code) & 0xFFFF);
        break;
    }
    case SettingText: {
        char text[kProfileTextSize];
        if (ReadProfileText(key.name, text, sizeof text))
            CopyText(&Field<char>(key, record), kSettingTextSize, text);
        break;
    }
    case SettingBool: {
        uint8_t& on = Field<uint8_t>(key, record);
        on = ReadProfileBool(key.name, on != 0) ? 1 : 0;
        break;
    }
    case SettingInt: {
        int32_t& value = Field<int32_t>(key, record);
        value = ReadProfileInt(key.name, value);
        break;
    }
    case SettingDecimal:
        ReadDecimal(key, Field<double>(key, record));
        break;
    }
}

void ReadSettingKeys(const SettingKey* keys, int count, void* record)
{
    ApplyBuiltInDefaults(keys, count, record);
    for (int i = 0; i < count; ++i)
        ReadSettingKey(keys[i], record);
}
