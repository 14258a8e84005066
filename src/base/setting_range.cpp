// A key's range in words, free of the platform: the log says it of a value it refuses, and the
// settings dialog beside a field and of a wrong one.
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
