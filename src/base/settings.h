// The module's settings file (an INI file in the host's "modules" folder, one section named after
// the module) and the path rule for files relative to the simulator's folder. Every write answers
// whether the value reached the file.
#pragma once
#include <stddef.h>
#include <stdint.h>

// The current directory joined with a relative path. False, with an empty destination and a
// log line, when the current directory cannot be read or the path does not fit.
bool MakeCurrentDirPath(char* destination, size_t capacity, const char* relative);

bool WriteProfileHex(const char* key, uint32_t value);
bool WriteProfileBool(const char* key, bool value);
// A decimal number written as the shortest text that reads back as exactly this value.
bool WriteProfileDecimal(const char* key, double value);

// What a read of a number, switch or button value found.
enum class ValueReading {
    Absent,     // no key, or an empty value: the key's default stands
    Value,      // the value, without its comment
    TooLong,    // longer than such a value may be: not used
};
// A number, switch or button value of the module's section: read whole into read (kValueReadSize
// characters, for the log), and the value without its comment into value (kValueSize).
ValueReading ReadProfileValue(const char* key, char* read, char* value);
// A text value of the module's section, cut to the destination: false, with the destination
// empty, when the key is missing or empty.
bool ReadProfileText(const char* key, char* destination, size_t capacity);
// Writes the text so that a read gives it back whole (QuoteSettingValue); a text longer than
// kProfileWriteSize - 3 characters is not written.
bool WriteProfileText(const char* key, const char* value);
// The same into a section of a settings file given by its full path (the take-off trims').
bool WriteProfileTextTo(const char* file, const char* section, const char* key, const char* value);
// What a text value of up to 255 characters takes to read back: two quotes and the terminator.
constexpr size_t kProfileTextSize = 258;
// What a write takes for the longest text written: a name of up to 259 characters, the most the
// host gives (an aircraft's title or flight model), its two quotes and the terminator.
constexpr size_t kProfileWriteSize = 259 + 3;
// A decimal value from any INI file, the number its text begins with (a comment may follow);
// missing, empty, unparsable or zero gives defaultValue.
double ReadProfileDouble(const char* file, const char* section, const char* key,
                         double defaultValue);
