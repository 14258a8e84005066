#include "frame_settings.h"

#include <stddef.h>

const SettingKey kFrameSettingKeys[FrameSettingCount] = {
    {"TrimFrequency", "20", SettingInt, offsetof(FrameSettings, trimFrequency), 0, 0, nullptr},
    {"Logging", "0", SettingInt, offsetof(FrameSettings, logging), 0, 0, nullptr},
};

namespace {

FrameSettings settings;

int32_t ReadOverBuiltInDefault(FrameSettingId id)
{
    ApplyBuiltInDefaults(&kFrameSettingKeys[id], 1, &settings);
    ReadSettingKey(kFrameSettingKeys[id], &settings);
    return id == SettingLogging ? settings.logging : settings.trimFrequency;
}

}  // namespace

bool ReadLoggingSetting()
{
    return ReadOverBuiltInDefault(SettingLogging) != 0;
}

int32_t ReadTickFrequency()
{
    return ReadOverBuiltInDefault(SettingTrimFrequency);
}
