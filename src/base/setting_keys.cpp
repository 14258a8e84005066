#include "setting_keys.h"

#include "log.h"
#include "settings.h"
#include "text.h"
#include "value_parse.h"

namespace {

// Longer than any switch or number a pilot writes, so that the log shows what was written.
constexpr size_t kValueTextSize = 64;

// What the settings file does with a kind of value: its built-in default into the record, its
// reading over that default, its writing, its text as the file keeps it. A new kind is one row.
struct SettingKindOps {
    SettingKind kind;
    void (*applyDefault)(const SettingKey& key, void* record);
    void (*read)(const SettingKey& key, void* record);
    bool (*write)(const SettingKey& key, const void* record);
    void (*format)(const SettingKey& key, const void* record, char* text, size_t capacity);
};

// --- SettingHex: a button code ---

void HexDefault(const SettingKey& key, void* record)
{
    SettingField<uint16_t>(key, record) = static_cast<uint16_t>(ParseHexValue(key.builtInDefault) & 0xFFFF);
}

void HexRead(const SettingKey& key, void* record)
{
    uint16_t& code = SettingField<uint16_t>(key, record);
    code = static_cast<uint16_t>(ReadProfileHex(key.name, code) & 0xFFFF);
}

bool HexWrite(const SettingKey& key, const void* record)
{
    return WriteProfileHex(key.name, SettingField<uint16_t>(key, record));
}

void HexFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%04x", static_cast<unsigned>(SettingField<uint16_t>(key, record)));
}

// --- SettingText: a name, kept whole ---

void TextDefault(const SettingKey& key, void* record)
{
    CopyText(&SettingField<char>(key, record), kSettingTextSize, key.builtInDefault);
}

void TextRead(const SettingKey& key, void* record)
{
    char text[kProfileTextSize];
    if (ReadProfileText(key.name, text, sizeof text))
        CopyText(&SettingField<char>(key, record), kSettingTextSize, text);
}

bool TextWrite(const SettingKey& key, const void* record)
{
    return WriteProfileText(key.name, &SettingField<char>(key, record));
}

void TextFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    CopyText(text, capacity, &SettingField<char>(key, record));
}

// --- SettingBool: a switch in a pilot's words ---

void BoolDefault(const SettingKey& key, void* record)
{
    bool on = false;
    ParseSwitch(key.builtInDefault, &on);
    SettingField<uint8_t>(key, record) = on ? 1 : 0;
}

// Anything but a switch gives the built-in default, and the log says so.
void BoolRead(const SettingKey& key, void* record)
{
    uint8_t& value = SettingField<uint8_t>(key, record);
    char text[kValueTextSize];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    bool on = false;
    if (ParseSwitch(text, &on)) {
        value = on ? 1 : 0;
        return;
    }
    BoolDefault(key, record);
    LogMessage("%s=%s is not a switch (0 or 1, yes or no, on or off, true or false): %d used",
               key.name, text, value);
}

bool BoolWrite(const SettingKey& key, const void* record)
{
    return WriteProfileBool(key.name, SettingField<uint8_t>(key, record) != 0);
}

void BoolFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%d", SettingField<uint8_t>(key, record) ? 1 : 0);
}

// --- SettingInt: a whole number, never written ---

void IntDefault(const SettingKey& key, void* record)
{
    SettingField<int32_t>(key, record) = static_cast<int32_t>(ParseDecimalValue(key.builtInDefault));
}

void IntRead(const SettingKey& key, void* record)
{
    int32_t& value = SettingField<int32_t>(key, record);
    value = ReadProfileInt(key.name, value);
}

bool IntWrite(const SettingKey&, const void*)
{
    return false;
}

void IntFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%d", static_cast<int>(SettingField<int32_t>(key, record)));
}

// --- SettingDecimal: a plain decimal number within the key's range ---

void DecimalDefault(const SettingKey& key, void* record)
{
    ParsePlainDecimal(key.builtInDefault, &SettingField<double>(key, record));
}

// Used only when its whole text is a plain decimal number within the key's range; anything else
// gives the built-in default, and the log says so.
void DecimalRead(const SettingKey& key, void* record)
{
    char text[kValueTextSize];
    if (!ReadProfileText(key.name, text, sizeof text))
        return;
    double read = 0.0;
    if (ParsePlainDecimal(text, &read) && read >= key.minimum && read <= key.maximum) {
        SettingField<double>(key, record) = read;
        return;
    }
    DecimalDefault(key, record);
    LogMessage("%s=%s is not %s: %s used", key.name, text, key.meaning, key.builtInDefault);
}

bool DecimalWrite(const SettingKey&, const void*)
{
    return false;
}

void DecimalFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%.15g", SettingField<double>(key, record));
}

const SettingKindOps kSettingKinds[] = {
    {SettingHex, HexDefault, HexRead, HexWrite, HexFormat},
    {SettingText, TextDefault, TextRead, TextWrite, TextFormat},
    {SettingBool, BoolDefault, BoolRead, BoolWrite, BoolFormat},
    {SettingInt, IntDefault, IntRead, IntWrite, IntFormat},
    {SettingDecimal, DecimalDefault, DecimalRead, DecimalWrite, DecimalFormat},
};

const SettingKindOps& OpsOf(const SettingKey& key)
{
    for (const SettingKindOps& ops : kSettingKinds) {
        if (ops.kind == key.kind)
            return ops;
    }
    return kSettingKinds[0];
}

}  // namespace

void ApplyBuiltInDefaults(const SettingKey* keys, int count, void* record)
{
    for (int i = 0; i < count; ++i)
        OpsOf(keys[i]).applyDefault(keys[i], record);
}

void ReadSettingKey(const SettingKey& key, void* record)
{
    OpsOf(key).read(key, record);
}

void ReadSettingKeys(const SettingKey* keys, int count, void* record)
{
    ApplyBuiltInDefaults(keys, count, record);
    for (int i = 0; i < count; ++i)
        ReadSettingKey(keys[i], record);
}

bool WriteSettingKey(const SettingKey& key, const void* record)
{
    return OpsOf(key).write(key, record);
}

void FormatSettingValue(char* text, size_t capacity, const SettingKey& key, const void* record)
{
    OpsOf(key).format(key, record, text, capacity);
}

bool AppendSettingValues(char* text, size_t capacity, const SettingKey* keys, int count,
                         const void* record)
{
    bool fits = true;
    for (int i = 0; i < count; ++i) {
        char value[kSettingTextSize];
        FormatSettingValue(value, sizeof value, keys[i], record);
        bool first = text[0] == '\0';
        fits = fits && AppendText(text, capacity, first ? "" : ", ") &&
               AppendText(text, capacity, keys[i].name) && AppendText(text, capacity, "=") &&
               AppendText(text, capacity, value);
    }
    return fits;
}
