// The script commands that play the simulator: its window, aircraft, keys, ticks, messages,
// variables, the message loop, the FPU control word it keeps and its services leave, and files
// written into its folder.
#pragma once
#include "script_state.h"

bool FpuCommand(Script& script, const std::string& command, Words& words);
bool ServiceFpuCommand(Script& script, const std::string& command, Words& words);
bool WindowCommand(Script& script, const std::string& command, Words& words);
bool NoWindowCommand(Script& script, const std::string& command, Words& words);
bool MakeAircraftCommand(Script& script, const std::string& command, Words& words);
bool AircraftCommand(Script& script, const std::string& command, Words& words);
bool KeyCommand(Script& script, const std::string& command, Words& words);
bool TickCommand(Script& script, const std::string& command, Words& words);
bool ElevatorRampCommand(Script& script, const std::string& command, Words& words);
bool WheelCommand(Script& script, const std::string& command, Words& words);
bool CommandCommand(Script& script, const std::string& command, Words& words);
bool KeydownCommand(Script& script, const std::string& command, Words& words);
bool PaintCommand(Script& script, const std::string& command, Words& words);
bool MessageCommand(Script& script, const std::string& command, Words& words);
bool DeflectionCommand(Script& script, const std::string& command, Words& words);    // elevator, trim
bool InhibitCommand(Script& script, const std::string& command, Words& words);
bool RunCommand(Script& script, const std::string& command, Words& words);
bool ReplaceMenuBarCommand(Script& script, const std::string& command, Words& words);
bool WriteCommand(Script& script, const std::string& command, Words& words);
