// The script commands of the joysticks, over the host's scriptable DirectInput: attaching them,
// their buttons and hats, the calls that fail, their ports, and the record of DirectInput calls.
#pragma once
#include "script_state.h"

bool JoystickCommand(Script& script, const std::string& command, Words& words);
bool ButtonCommand(Script& script, const std::string& command, Words& words);
bool HatCommand(Script& script, const std::string& command, Words& words);
bool HatCountCommand(Script& script, const std::string& command, Words& words);
bool JoystickFailCommand(Script& script, const std::string& command, Words& words);
bool PluggedCommand(Script& script, const std::string& command, Words& words);
bool UnacquireCommand(Script& script, const std::string& command, Words& words);
bool EnumIgnoresStopCommand(Script& script, const std::string& command, Words& words);
bool DinputCallsCommand(Script& script, const std::string& command, Words& words);
bool DinputLiveCommand(Script& script, const std::string& command, Words& words);
bool DinputCommand(Script& script, const std::string& command, Words& words);
