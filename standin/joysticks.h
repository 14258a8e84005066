// The host's joysticks: the scriptable DirectInput (standin/dinput) that this process loaded as
// "dinput.dll", as a module's import finds it: beside the program.
#pragma once
#include <string>

#include "dinput/scriptable_dinput.h"

namespace standin {

// Its control functions; null when the process got another dinput.dll, the platform's own. Loaded
// on the first call, before any module, so that a module's import is this very DLL, which stays
// loaded (with its record) after the module goes.
const ScriptableDinput* Joysticks();
// The file of the dinput.dll loaded in this process.
std::string DirectInputPath();

}  // namespace standin
