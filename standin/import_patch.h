// Redirects one imported function of a loaded module to a replacement, by rewriting the module's
// import address table. The module file stays as built; tests use this to count what the module
// asks of the platform (menus it creates, memory it allocates).
#pragma once
#include <windows.h>

namespace standin {

// Returns the function the module called before (so the replacement can call on), or null when
// the module does not import that function. dllName is compared without regard to case.
void* PatchModuleImport(HMODULE module, const char* dllName, const char* functionName,
                        void* replacement);

}  // namespace standin
