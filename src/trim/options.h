// The module's options and its three menu commands.
#pragma once
#include <stdint.h>

constexpr int32_t CmdTrimButton = 44444;
constexpr int32_t CmdAdjustTrimIncrements = 44446;
constexpr int32_t CmdTrimWithMouseWheel = 44447;

void LoadOptions();
void HandleMenuCommand(int32_t commandId);
