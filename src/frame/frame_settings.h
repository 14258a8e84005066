// The frame's keys of the settings file: whether the module writes its log, and how often it ticks.
#pragma once
#include <stdint.h>

#include "../base/setting_keys.h"

struct FrameSettings {
    int32_t trimFrequency;    // ticks per second
    uint8_t logging;          // write the log
};

enum FrameSettingId { SettingTrimFrequency, SettingLogging, FrameSettingCount };

extern const SettingKey kFrameSettingKeys[FrameSettingCount];

// "Logging", read first of all at start, before the log is open: whether to open it.
bool ReadLoggingSetting();
// "TrimFrequency", over its built-in default: ticks per second for the tick timer.
int32_t ReadTickFrequency();
// One line of the log with every key of the settings, the trim's and the frame's, and the value
// in use: "Settings: TrimButton=000c, ...".
void LogSettingsInUse();
