#include "setting_keys.h"

#include "log.h"
#include "module_files.h"
#include "settings.h"
#include "text.h"
#include "value_parse.h"

namespace {

// What the settings file does with a kind of value: its built-in default into the record, its
// reading over that default, its writing, its text as the file keeps it. A new kind is one row.
struct SettingKindOps {
    SettingKind kind;
    void (*applyDefault)(const SettingKey& key, void* record);
    SettingRead (*read)(const SettingKey& key, void* record);
    bool (*write)(const SettingKey& key, const void* record);
    void (*format)(const SettingKey& key, const void* record, char* text, size_t capacity);
    void (*assign)(const SettingKey& key, void* record, const void* value);
};

template <typename Value>
void Assign(const SettingKey& key, void* record, const void* value)
{
    SettingField<Value>(key, record) = *static_cast<const Value*>(value);
}

bool NeverWritten(const SettingKey&, const void*)
{
    return false;
}

// A number, switch or button value as the file holds it: the text read whole (for the log) and the
// value before its comment.
struct ValueText {
    ValueReading reading;
    char read[kValueReadSize];
    char value[kValueSize];
    bool Usable() const { return reading == ValueReading::Value; }
};

// False when the key is absent or empty: its default stands.
bool ReadValueText(const SettingKey& key, ValueText& text)
{
    text.reading = ReadProfileValue(key.name, text.read, text.value);
    return text.reading != ValueReading::Absent;
}

// --- SettingButton: a button code, or none ---

void ButtonDefault(const SettingKey& key, void* record)
{
    uint16_t code = 0xFFFF;
    ParseButtonValue(key.builtInDefault, &code);
    SettingField<uint16_t>(key, record) = code;
}

// A value that is no button is no button: a mistyped one must not become the stick's trigger.
SettingRead ButtonRead(const SettingKey& key, void* record)
{
    uint16_t& code = SettingField<uint16_t>(key, record);
    ValueText text;
    if (!ReadValueText(key, text))
        return SettingRead::Absent;
    uint16_t parsed = 0xFFFF;
    ButtonValue button = text.Usable() ? ParseButtonValue(text.value, &parsed) : ButtonValueRefused;
    if (button == ButtonValueRefused || button == ButtonValueNotOnAStick) {
        code = 0xFFFF;
        LogMessage("%s=%s is not a button (%s): none used", key.name, text.read,
                   button == ButtonValueNotOnAStick
                       ? "a stick's buttons are 00 to 7f, its hats 80 to 8f"
                       : "hex digits such as 0005, or none");
        return SettingRead::Refused;
    }
    code = button == ButtonValueNone ? 0xFFFF : parsed;
    LogMessage("Read profile: %s = %s(%d)", key.name, text.value, static_cast<int>(code));
    return SettingRead::Used;
}

bool ButtonWrite(const SettingKey& key, const void* record)
{
    return WriteProfileHex(key.name, SettingField<uint16_t>(key, record));
}

void ButtonFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%04x", static_cast<unsigned>(SettingField<uint16_t>(key, record)));
}

// --- SettingText: a name, kept whole (a ';' in it is the name's) ---

void TextDefault(const SettingKey& key, void* record)
{
    CopyText(&SettingField<char>(key, record), kSettingTextSize, key.builtInDefault);
}

SettingRead TextRead(const SettingKey& key, void* record)
{
    char text[kProfileTextSize];
    if (!ReadProfileText(key.name, text, sizeof text))
        return SettingRead::Absent;
    CopyText(&SettingField<char>(key, record), kSettingTextSize, text);
    return SettingRead::Used;
}

bool TextWrite(const SettingKey& key, const void* record)
{
    return WriteProfileText(key.name, &SettingField<char>(key, record));
}

void TextFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    CopyText(text, capacity, &SettingField<char>(key, record));
}

// In the form the file keeps, so that the name read back at the next start is this one.
void TextAssign(const SettingKey& key, void* record, const void* value)
{
    CopySettingValue(&SettingField<char>(key, record), kSettingTextSize,
                     static_cast<const char*>(value));
}

// --- SettingBool: a switch in a pilot's words ---

void BoolDefault(const SettingKey& key, void* record)
{
    bool on = false;
    ParseSwitch(key.builtInDefault, &on);
    SettingField<uint8_t>(key, record) = on ? 1 : 0;
}

SettingRead BoolRead(const SettingKey& key, void* record)
{
    uint8_t& value = SettingField<uint8_t>(key, record);
    ValueText text;
    if (!ReadValueText(key, text))
        return SettingRead::Absent;
    bool on = false;
    if (text.Usable() && ParseSwitch(text.value, &on)) {
        value = on ? 1 : 0;
        return SettingRead::Used;
    }
    BoolDefault(key, record);
    LogMessage("%s=%s is not a switch (0 or 1, yes or no, on or off, true or false): %d used",
               key.name, text.read, value);
    return SettingRead::Refused;
}

bool BoolWrite(const SettingKey& key, const void* record)
{
    return WriteProfileBool(key.name, SettingField<uint8_t>(key, record) != 0);
}

void BoolFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%d", SettingField<uint8_t>(key, record) ? 1 : 0);
}

// --- SettingInt: a whole number, used within the key's range ---

int32_t WithinRange(const SettingKey& key, int32_t value)
{
    if (value < key.minimum)
        return static_cast<int32_t>(key.minimum);
    if (value > key.maximum)
        return static_cast<int32_t>(key.maximum);
    return value;
}

void IntDefault(const SettingKey& key, void* record)
{
    int32_t value = 0;
    ParseWholeNumber(key.builtInDefault, &value);
    SettingField<int32_t>(key, record) = WithinRange(key, value);
}

// A whole number past the 32-bit range is at its end, so the key's range gives its own end. A text
// that is no whole number is used as the platform's integer read takes it (the number it begins
// with, at the same ends), and the log says what that gives.
SettingRead IntRead(const SettingKey& key, void* record)
{
    int32_t& value = SettingField<int32_t>(key, record);
    ValueText text;
    if (!ReadValueText(key, text))
        return SettingRead::Absent;
    int32_t number = 0;
    if (text.Usable() && ParseWholeNumber(text.value, &number)) {
        value = WithinRange(key, number);
        return SettingRead::Used;
    }
    value = WithinRange(key, LeadingIntegerValue(text.read));
    LogMessage("%s=%s is not %s of %s: %d used", key.name, text.read, key.meaning, key.unit,
               static_cast<int>(value));
    return SettingRead::Refused;
}

void IntFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatText(text, capacity, "%d", static_cast<int>(SettingField<int32_t>(key, record)));
}

// --- SettingDecimal: a plain decimal number within the key's range ---

void DecimalDefault(const SettingKey& key, void* record)
{
    ParseStrictDecimal(key.builtInDefault, DecimalSign::Refused, &SettingField<double>(key, record));
}

// Anything but a plain decimal number within the key's range gives the built-in default, and the
// log says so.
SettingRead DecimalRead(const SettingKey& key, void* record)
{
    ValueText text;
    if (!ReadValueText(key, text))
        return SettingRead::Absent;
    double number = 0.0;
    if (text.Usable() && ParseStrictDecimal(text.value, DecimalSign::Refused, &number) &&
        number >= key.minimum && number <= key.maximum) {
        SettingField<double>(key, record) = number;
        return SettingRead::Used;
    }
    DecimalDefault(key, record);
    char range[80];
    FormatSettingRange(range, sizeof range, key);
    LogMessage("%s=%s is not %s from %s %s: %s used", key.name, text.read, key.meaning, range,
               key.unit, key.builtInDefault);
    return SettingRead::Refused;
}

bool DecimalWrite(const SettingKey& key, const void* record)
{
    return WriteProfileDecimal(key.name, SettingField<double>(key, record));
}

void DecimalFormat(const SettingKey& key, const void* record, char* text, size_t capacity)
{
    FormatShortestDecimal(text, capacity, SettingField<double>(key, record));
}

const SettingKindOps kSettingKinds[] = {
    {SettingButton, ButtonDefault, ButtonRead, ButtonWrite, ButtonFormat, Assign<uint16_t>},
    {SettingText, TextDefault, TextRead, TextWrite, TextFormat, TextAssign},
    {SettingBool, BoolDefault, BoolRead, BoolWrite, BoolFormat, Assign<uint8_t>},
    {SettingInt, IntDefault, IntRead, NeverWritten, IntFormat, Assign<int32_t>},
    {SettingDecimal, DecimalDefault, DecimalRead, DecimalWrite, DecimalFormat, Assign<double>},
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

SettingRead ReadSettingKey(const SettingKey& key, void* record)
{
    return OpsOf(key).read(key, record);
}

void ReadSettingKeys(const SettingKey* keys, int count, void* record, SettingRead* found)
{
    ApplyBuiltInDefaults(keys, count, record);
    for (int i = 0; i < count; ++i) {
        SettingRead read = ReadSettingKey(keys[i], record);
        if (found)
            found[i] = read;
    }
}

void AssignSettingValue(const SettingKey& key, void* record, const void* value)
{
    OpsOf(key).assign(key, record, value);
}

bool WriteSettingKey(const SettingKey& key, const void* record)
{
    return OpsOf(key).write(key, record);
}

bool UseSettingValue(const SettingTable& table, int index, const void* value, bool write)
{
    const SettingKey& key = table.keys[index];
    AssignSettingValue(key, table.record, value);
    if (!write)
        return true;
    if (!WriteSettingKey(key, table.record))
        return false;
    table.found[index] = SettingRead::Used;
    return true;
}

void LogNotSaved(const SettingKey& key)
{
    char line[2 * kPathSize];
    FormatNotSaved(line, sizeof line, CurrentModuleFiles().settingsPath, key);
    LogMessage("%s", line);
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
