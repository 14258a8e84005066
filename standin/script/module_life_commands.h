// The script commands of the modules' life: loading, starting, stopping and unloading the
// script's modules, the unload order, and what neighbour modules do to the FPU.
#pragma once
#include "script_state.h"

bool LoadCommand(Script& script, const std::string& command, Words& words);    // load, start
bool InitCommand(Script& script, const std::string& command, Words& words);
bool DeinitCommand(Script& script, const std::string& command, Words& words);
bool UnloadCommand(Script& script, const std::string& command, Words& words);
bool StopCommand(Script& script, const std::string& command, Words& words);
bool UnloadOrderCommand(Script& script, const std::string& command, Words& words);
bool NeighbourFpuCommand(Script& script, const std::string& command, Words& words);
