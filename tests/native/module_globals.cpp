// The record through which the host hands the module its service tables is defined by the
// module's Win32 frame; the native tests of the service wrappers define their own.
#include "../../src/base/host_protocol.h"

extern "C" {
ImportTableRecord ImportTable = {{{kHostTableVariables, nullptr},
                                  {kHostTableNotify, nullptr},
                                  {kHostTableText, nullptr},
                                  {0, nullptr}}};
}
