/*
 * Rewrites the module's GetTickCount import to HostGetTickCount, which answers with HostClock's
 * value instead of the machine's.
 */
#include "host_clock.h"

#include "import_patch.h"
#include "window.h"

namespace standin {
namespace {

DWORD WINAPI HostGetTickCount()
{
    return HostClock();
}

}  // namespace

bool ConnectHostClock(HMODULE module)
{
    return PatchModuleImport(module, "KERNEL32.dll", "GetTickCount",
                             reinterpret_cast<void*>(HostGetTickCount)) != nullptr;
}

}  // namespace standin
