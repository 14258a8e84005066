// A key in words, free of the platform, for the log and the settings dialog: its range, and a
// write of it that failed.
#include <stddef.h>

#include "setting_keys.h"
#include "text.h"
#include "value_parse.h"

void FormatSettingRange(char* text, size_t capacity, const SettingKey& key)
{
    char minimum[32], maximum[32];
    FormatShortestDecimal(minimum, sizeof minimum, key.minimum);
    FormatShortestDecimal(maximum, sizeof maximum, key.maximum);
    FormatText(text, capacity, "%s to %s", minimum, maximum);
}

void FormatNotSaved(char* text, size_t capacity, const char* file, const SettingKey& key)
{
    FormatText(text, capacity, "Cannot write %s: %s not saved", file, key.name);
}
