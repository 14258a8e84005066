// The module's options and its three menu commands.
#pragma once
#include <stdint.h>

constexpr int32_t CmdTrimButton = 44444;
constexpr int32_t CmdAdjustTrimIncrements = 44446;
constexpr int32_t CmdTrimWithMouseWheel = 44447;

// Reads the options from the settings file and registers the three menu entries; answers the
// "TrimFrequency" setting (ticks per second) for the tick timer.
int32_t LoadOptions();
void HandleMenuCommand(int32_t commandId);
