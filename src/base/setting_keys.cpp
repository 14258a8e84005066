#include "setting_keys.h"

#include "log.h"
#include "settings.h"
#include "text.h"
#include "value_parse.h"

namespace {

// Longer than any switch or number a pilot writes, so that the log shows what was written.
constexpr size_t kValueTextSize = 64;

bool InRange(const SettingKey& key, double value)
{
    return value >= key.minimum && value <= key.maximum;
}

// A decimal value is used only when its whole text is a plain decimal number within the key's
// range; anything else gives the built-in default, and the log says so.
void ReadDecimal(const SettingKey& key, double& value)
{
    char text[kValueTextSize];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    double read = 0.0;
    if (ParsePlainDecimal(text, &read) && InRange(key, read)) {
        value = read;
        return;
    }
    ParsePlainDecimal(key.builtInDefault, &value);
    LogMessage("%s=%s is not %s: %s used", key.name, text, key.meaning, key.builtInDefault);
}

// A switch in a pilot's words; anything else gives the built-in default, and the log says so.
void ReadSwitch(const SettingKey& key, uint8_t& value)
{
    char text[kValueTextSize];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    bool on = false;
    if (ParseSwitch(text, &on)) {
        value = on ? 1 : 0;
        return;
    }
    ParseSwitch(key.builtInDefault, &on);
    value = on ? 1 : 0;
    LogMessage("%s=%s is not a switch (0 or 1, yes or no, on or off, true or false): %d used",
               key.name, text, value);
}

}  // namespace

void ApplyBuiltInDefaults(const SettingKey* keys, int count, void* record)
{
    for (int i = 0; i < count; ++i) {
        const SettingKey& key = keys[i];
        switch (key.kind) {
        case SettingHex:
            SettingField<uint16_t>(key, record) =
                static_cast<uint16_t>(ParseHexValue(key.builtInDefault) & 0xFFFF);
            break;
        case SettingText:
            CopyText(&SettingField<char>(key, record), kSettingTextSize, key.builtInDefault);
            break;
        case SettingBool: {
            bool on = false;
            ParseSwitch(key.builtInDefault, &on);
            SettingField<uint8_t>(key, record) = on ? 1 : 0;
            break;
        }
        case SettingInt:
            SettingField<int32_t>(key, record) = static_cast<int32_t>(ParseDecimalValue(key.builtInDefault));
            break;
        case SettingDecimal:
            ParsePlainDecimal(key.builtInDefault, &SettingField<double>(key, record));
            break;
        }
    }
}

void ReadSettingKey(const SettingKey& key, void* record)
{
    switch (key.kind) {
    case SettingHex: {
        uint16_t& code = SettingField<uint16_t>(key, record);
        code = static_cast<uint16_t>(ReadProfileHex(key.name, code) & 0xFFFF);
        break;
    }
    case SettingText: {
        char text[kProfileTextSize];
        if (ReadProfileText(key.name, text, sizeof text))
            CopyText(&SettingField<char>(key, record), kSettingTextSize, text);
        break;
    }
    case SettingBool:
        ReadSwitch(key, SettingField<uint8_t>(key, record));
        break;
    case SettingInt: {
        int32_t& value = SettingField<int32_t>(key, record);
        value = ReadProfileInt(key.name, value);
        break;
    }
    case SettingDecimal:
        ReadDecimal(key, SettingField<double>(key, record));
        break;
    }
}

void ReadSettingKeys(const SettingKey* keys, int count, void* record)
{
    ApplyBuiltInDefaults(keys, count, record);
    for (int i = 0; i < count; ++i)
        ReadSettingKey(keys[i], record);
}

bool AppendSettingValues(char* text, size_t capacity, const SettingKey* keys, int count,
                         const void* record)
{
    bool fits = true;
    for (int i = 0; i < count; ++i) {
        const SettingKey& key = keys[i];
        char value[kSettingTextSize];
        switch (key.kind) {
        case SettingHex:
            FormatText(value, sizeof value, "%04x", static_cast<unsigned>(SettingField<uint16_t>(key, record)));
            break;
        case SettingText:
            CopyText(value, sizeof value, &SettingField<char>(key, record));
            break;
        case SettingBool:
            FormatText(value, sizeof value, "%d", SettingField<uint8_t>(key, record) ? 1 : 0);
            break;
        case SettingInt:
            FormatText(value, sizeof value, "%d", static_cast<int>(SettingField<int32_t>(key, record)));
            break;
        case SettingDecimal:
            FormatText(value, sizeof value, "%.15g", SettingField<double>(key, record));
            break;
        }
        bool first = text[0] == '\0';
        fits = fits && AppendText(text, capacity, first ? "" : ", ") &&
               AppendText(text, capacity, key.name) && AppendText(text, capacity, "=") &&
               AppendText(text, capacity, value);
    }
    return fits;
}
