// The keys of the settings file as tables: each subsystem describes its own keys (name, built-in
// default, kind, where the value lives in its record) and reads them through these. Every start
// reads every key over its built-in default, so a key emptied or removed since the last start of
// the process gives the default again, not the value held from then.
//
// Values are read strictly: a number, switch or button value is read without a comment that
// follows it after a blank ("1 ; on"), up to 63 characters; a value that means nothing is not used,
// and the log says so with the key, the text and what is used instead.
#pragma once
#include <stddef.h>
#include <stdint.h>

// A joystick's whole name and its terminator.
constexpr int kSettingTextSize = 256;

enum SettingKind {
    SettingButton,     // uint16_t: a button code in hex digits, or none (0xFFFF); written as four
                       // hex digits; anything else is no button
    SettingText,       // char[kSettingTextSize]: a text of up to 255 characters, kept whole
    SettingBool,       // uint8_t: a switch (yes/no, on/off, true/false, or a whole number, 0 off);
                       // written "1" or "0"
    SettingInt,        // int32_t: a whole number; a value outside the key's range is used at the
                       // nearer end of it; never written
    SettingDecimal,    // double: a plain decimal number within the key's range; written as the
                       // shortest text that reads back exactly
};

struct SettingKey {
    const char* name;
    const char* builtInDefault;    // as the settings file would hold it
    SettingKind kind;
    size_t offset;                 // of the value in the record the table describes
    // SettingDecimal, SettingInt: the range of values used, and what the log calls a value of the
    // key and its unit: a decimal "a step from 0.01 to 5 degrees" (its range and unit, and the
    // settings dialog's words of it), a whole number "a whole number of ticks a second".
    double minimum;
    double maximum;
    const char* meaning;    // "a step", "a whole number"
    const char* unit;       // "degrees", "ticks a second"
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

// What the reading of a key found.
enum class SettingRead : uint8_t {
    Absent,     // no key or an empty value: the value there stands
    Used,       // the file's value is in the record
    Refused,    // the file's text means nothing for the key: logged, the built-in default used
};

// A table of keys with the record of their values in use and what the reading of each found.
struct SettingTable {
    const SettingKey* keys;
    int count;
    void* record;
    SettingRead* found;    // count entries
};

// The built-in defaults of every key into the record.
void ApplyBuiltInDefaults(const SettingKey* keys, int count, void* record);
// Reads one key into the record.
SettingRead ReadSettingKey(const SettingKey& key, void* record);
// Every key of the table over its built-in default, in the order of the table; what each reading
// found into found (count entries), when given.
void ReadSettingKeys(const SettingKey* keys, int count, void* record, SettingRead* found = nullptr);
// A value of the key's kind (a uint16_t button code, a text, a uint8_t switch, an int32_t, a
// double) into the record.
void AssignSettingValue(const SettingKey& key, void* record, const void* value);
// The value the record holds for the key into the settings file, in the form the file keeps; false
// when it was not written (and for a kind that is never written).
bool WriteSettingKey(const SettingKey& key, const void* record);
// A value of the key's kind into use under the table's key at index, and into the settings file
// when write is set: then, when it was written, the file's own text is this value. False when it
// was not written (the value is in use all the same).
bool UseSettingValue(const SettingTable& table, int index, const void* value, bool write);
// "Cannot write <file>: <key> not saved": the settings file did not take the key. The log names
// the file by its path, the settings dialog by its name.
void FormatNotSaved(char* text, size_t capacity, const char* file, const SettingKey& key);
// That line in the log.
void LogNotSaved(const SettingKey& key);
// "0.01 to 5": the key's range, its ends written as the file keeps a decimal.
void FormatSettingRange(char* text, size_t capacity, const SettingKey& key);
// The value in use as the settings file keeps it: four hex digits, 1 or 0, a decimal as short as
// reads back exactly.
void FormatSettingValue(char* text, size_t capacity, const SettingKey& key, const void* record);
// "Key=value, Key=value" for every key of the table, the values in use (FormatSettingValue),
// appended to the text; false when it did not fit.
bool AppendSettingValues(char* text, size_t capacity, const SettingKey* keys, int count,
                         const void* record);
