/*
 * Loads dinput.dll once and caches whether it exports the scriptable control functions.
 */
#include "joysticks.h"

#include <windows.h>

#include "records.h"

namespace standin {

const ScriptableDinput* Joysticks()
{
    static ScriptableDinput api;
    // -1 untried, 0 another DLL or a failed load (not retried), 1 scriptable.
    static int loaded = -1;
    if (loaded < 0) {
        // By name, as the module's import looks for it; never freed.
        HMODULE dinput = LoadLibraryA("dinput.dll");
        loaded = LoadScriptableDinput(dinput, &api) ? 1 : 0;
        if (loaded)
            Trace("joysticks: the scriptable DirectInput");
    }
    return loaded ? &api : nullptr;
}

std::string DirectInputPath()
{
    // GetModuleHandleA never loads the DLL: "(none)" until something has.
    HMODULE dinput = GetModuleHandleA("dinput.dll");
    char path[MAX_PATH] = "";
    if (!dinput || !GetModuleFileNameA(dinput, path, sizeof path))
        return "(none)";
    return path;
}

}  // namespace standin
