// The keys of the settings file as tables: each subsystem describes its own keys (name, built-in
// default, kind, where the value lives in its record) and reads them through these. Every start
// reads every key over its built-in default, so a key emptied or removed since the last start of
// the process gives the default again, not the value held from then.
#pragma once
#include <stddef.h>
#include <stdint.h>

// A joystick's whole name and its terminator.
constexpr int kSettingTextSize = 256;

enum SettingKind {
    SettingHex,        // uint16_t: a base-16 number cut to 16 bits; written as four hex digits
    SettingText,       // char[kSettingTextSize]: a text of up to 255 characters
    SettingBool,       // uint8_t: a switch (yes/no, on/off, true/false, or a whole number, 0 off);
                       // written "1" or "0"
    SettingInt,        // int32_t: a decimal integer, never written
    SettingDecimal,    // double: a plain decimal number within the key's range; never written
};

struct SettingKey {
    const char* name;
    const char* builtInDefault;    // as the settings file would hold it
    SettingKind kind;
    size_t offset;                 // of the value in the record the table describes
    // SettingDecimal: the range of values used, and what the log calls a value within it.
    double minimum;
    double maximum;
    const char* meaning;           // "a step from 0.01 to 5 degrees"
};

// The value a key describes in its record, of the type its kind says.
template <typename Value>
Value& SettingField(const SettingKey& key, void* record)
{
    return *reinterpret_cast<Value*>(static_cast<char*>(record) + key.offset);
}
template <typename Value>
const Value& SettingField(const SettingKey& key, const void* record)
{
    return *reinterpret_cast<const Value*>(static_cast<const char*>(record) + key.offset);
}

// The built-in defaults of every key into the record.
void ApplyBuiltInDefaults(const SettingKey* keys, int count, void* record);
// Reads one key into the record: an absent or empty key leaves the value there; a value that is
// not used is logged, and leaves the built-in default.
void ReadSettingKey(const SettingKey& key, void* record);
// Every key of the table over its built-in default, in the order of the table.
void ReadSettingKeys(const SettingKey* keys, int count, void* record);
// The value the record holds for the key into the settings file, in the form the file keeps; false
// when it was not written.
bool WriteSettingKey(const SettingKey& key, const void* record);
// The value in use as the settings file keeps it: four hex digits, 1 or 0, a decimal with as many
// decimals as it needs.
void FormatSettingValue(char* text, size_t capacity, const SettingKey& key, const void* record);
// "Key=value, Key=value" for every key of the table, the values in use (FormatSettingValue),
// appended to the text; false when it did not fit.
bool AppendSettingValues(char* text, size_t capacity, const SettingKey* keys, int count,
                         const void* record);
