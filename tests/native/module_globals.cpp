// The module-wide records that the release module defines in its Win32 frame, defined here for
// the native tests of the platform-free code.
#include "../../src/module/host_protocol.h"
#include "../../src/module/module_state.h"

ModuleState moduleState;

extern "C" {
ImportTableRecord ImportTable = {{{kHostTableVariables, nullptr},
                                  {kHostTableNotify, nullptr},
                                  {kHostTableText, nullptr},
                                  {0, nullptr}}};
}
