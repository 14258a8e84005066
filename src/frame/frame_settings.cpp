#include "frame_settings.h"

#include <stddef.h>

#include "../base/log.h"
#include "../trim/trim_settings.h"

const SettingKey kFrameSettingKeys[FrameSettingCount] = {
    // The platform's finest timer ticks every 10 ms: more than 100 a second are not to be had.
    {"TrimFrequency", "20", SettingInt, offsetof(FrameSettings, trimFrequency), 10, 100,
     "a whole number", "ticks a second"},
    {"Logging", "0", SettingBool, offsetof(FrameSettings, logging), 0, 0, nullptr, nullptr},
};

namespace {

FrameSettings settings;

// One key of the frame's over its built-in default.
void ReadFrameSetting(FrameSettingId id)
{
    ReadSettingKeys(&kFrameSettingKeys[id], 1, &settings);
}

}  // namespace

bool ReadLoggingSetting()
{
    ReadFrameSetting(SettingLogging);
    return settings.logging != 0;
}

int32_t ReadTickFrequency()
{
    ReadFrameSetting(SettingTrimFrequency);
    return settings.trimFrequency;
}

void LogSettingsInUse()
{
    // Every key fits, the two joysticks' whole names among them.
    char line[1024] = "";
    AppendSettingValues(line, sizeof line, kTrimSettingKeys, TrimSettingCount, &CurrentTrimOptions());
    AppendSettingValues(line, sizeof line, kFrameSettingKeys, FrameSettingCount, &settings);
    LogMessage("Settings: %s", line);
}
