// A module's GetTickCount connected to the host's clock (standin::HostClock): the script runner
// and the tests connect every module they load, so that a module that moves things by the time
// that passed (a take-off trim run) moves by the host's time, tick by tick.
#pragma once
#include <windows.h>

namespace standin {

// False when the module does not import GetTickCount (it then keeps the machine's).
bool ConnectHostClock(HMODULE module);

}  // namespace standin
