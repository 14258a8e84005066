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

// An import redirected to a counting thunk: a few bytes of code that add one to `calls` and jump
// on to `target`, leaving the arguments, the stack and the calling convention as they are, so one
// thunk serves any function. Calls reach the real function unless a test sets `target` to a
// replacement of the same signature (one that fails, or records its arguments; it can call on
// through `real`); they are counted either way.
struct CountedImport {
    volatile LONG calls;    // the module's calls through the thunk
    void* target;           // where the thunk jumps: `real` unless a test set another
    void* real;             // the function the module imported
    void* thunk;            // what the module's import table holds
};

// Redirects dllName!functionName of the module to a counting thunk whose calls go to the real
// function. Null when the module does not import it (or, after 1,024 redirections in one
// process, when no thunk is left). A function redirected already keeps its thunk, with `calls`
// set back to 0 and `target` back to `real`. Thunks and records last as long as the process,
// since an import table may still point to them.
CountedImport* CountModuleImport(HMODULE module, const char* dllName, const char* functionName);

}  // namespace standin
