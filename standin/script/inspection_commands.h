// The script commands that print what the host and its modules hold: the modules and their
// Linkage, the neighbours' counts, the FPU record, the menu bar, the modules' log and settings
// files, a picture of the window, and a line of the script's own.
#pragma once
#include "script_state.h"

bool ModulesCommand(Script& script, const std::string& command, Words& words);
bool NeighbourCommand(Script& script, const std::string& command, Words& words);
bool LinkageCommand(Script& script, const std::string& command, Words& words);
bool FpuRecordCommand(Script& script, const std::string& command, Words& words);
bool MenuCommand(Script& script, const std::string& command, Words& words);
bool LogCommand(Script& script, const std::string& command, Words& words);
bool SettingsCommand(Script& script, const std::string& command, Words& words);
bool ScreenshotCommand(Script& script, const std::string& command, Words& words);
bool EchoCommand(Script& script, const std::string& command, Words& words);
