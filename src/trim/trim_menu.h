// The trim's entries in the host's menu bar and their commands: Trim Button..., the two switches,
// each joined to its settings key, the popup of the take-off trim and the popup of the trim switch.
#pragma once
#include <stdint.h>

constexpr int32_t CmdTrimButton = 44444;
constexpr int32_t CmdAdjustTrimIncrements = 44446;
constexpr int32_t CmdTrimWithMouseWheel = 44447;
constexpr int32_t CmdTakeoffTrimButton = 44448;
constexpr int32_t CmdSaveCurrentTrim = 44449;
constexpr int32_t CmdTrimUpButton = 44451;
constexpr int32_t CmdTrimDownButton = 44452;
constexpr int32_t CmdRunTakeoffTrim = 44453;

// The trim's entries in the menu table.
constexpr int kTrimMenuEntryCount = 8;

// Registers the entries in the menu table, the switches checked as the saved options say.
void RegisterTrimMenuEntries();
// A command of one of the entries; any other id does nothing.
void HandleMenuCommand(int32_t commandId);
// The switches' check marks as the options are now (they show at the menu's next refresh).
void RefreshTrimMenuChecks();
