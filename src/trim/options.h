// The module's options at start and its three menu commands.
#pragma once
#include <stdint.h>

constexpr int32_t CmdTrimButton = 44444;
constexpr int32_t CmdAdjustTrimIncrements = 44446;
constexpr int32_t CmdTrimWithMouseWheel = 44447;

// Whether the settings file asks for the log ("Logging"), read before anything else at start.
bool LoggingWanted();
// Reads the options from the settings file (the joystick table is set up by now: the trim button
// follows its device by name), registers the three menu entries, and answers the "TrimFrequency"
// setting (ticks per second) for the tick timer.
int32_t LoadOptions();
void HandleMenuCommand(int32_t commandId);
