// The module's settings file (an INI file in the host's "modules" folder, one section named after
// the module) and the path rule for files relative to the simulator's folder. Every write answers
// whether the value reached the file.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Value texts are read through a buffer of this size: at most 15 characters are seen.
constexpr size_t kProfileValueSize = 16;

// The current directory joined with a relative path. False, with an empty destination and a
// log line, when the current directory cannot be read or the path does not fit.
bool MakeCurrentDirPath(char* destination, size_t capacity, const char* relative);

int32_t ReadProfileHex(const char* key, int32_t defaultValue);
bool WriteProfileHex(const char* key, uint32_t value);
int32_t ReadProfileInt(const char* key, int32_t defaultValue);
bool WriteProfileBool(const char* key, bool value);
// A text value of the module's section, cut to the destination: false, with the destination
// empty, when the key is missing or empty.
bool ReadProfileText(const char* key, char* destination, size_t capacity);
// Writes the text so that ReadProfileText gives it back whole (QuoteSettingValue); a text longer
// than kProfileTextSize - 3 characters is not written.
bool WriteProfileText(const char* key, const char* value);
// What a text value of up to 255 characters takes to read back: two quotes and the terminator.
constexpr size_t kProfileTextSize = 258;
// The same in a section of its own, named after the module and the given suffix
// ("<module> take-off trims").
bool ReadProfileTextIn(const char* sectionSuffix, const char* key, char* destination,
                       size_t capacity);
bool WriteProfileTextIn(const char* sectionSuffix, const char* key, const char* value);
// A decimal value from any INI file; missing, empty, unparsable or zero gives defaultValue.
double ReadProfileDouble(const char* file, const char* section, const char* key,
                         double defaultValue);
