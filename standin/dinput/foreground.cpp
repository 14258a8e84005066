// DirectInput's foreground rule over the scripted joysticks: a device whose cooperative level has
// DISCL_FOREGROUND reads only while its window is the foreground window. Windows takes the
// acquisition away the moment the window leaves the foreground; here a hook of the window's
// thread sees every activation there (a modal dialog, another window of the program), and every
// call on a device checks the foreground too, for a window of another thread or program.
#include <stdio.h>

#include "machine.h"

namespace sdi {
namespace {

// One activation hook per thread with a foreground device's window; they stay for the process's
// life (the DLL is never unloaded while its devices may be read), across SdiReset.
struct ThreadWatch {
    DWORD thread;
    HHOOK hook;
};
constexpr int kMaxWatchedThreads = 8;
ThreadWatch watched[kMaxWatchedThreads];
int watchedCount;

LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        // A window is about to become the active (and foreground) one: every foreground device
        // of another window loses its acquisition, and so does one whose window comes back to
        // the front after another had it.
        HWND activated = reinterpret_cast<HWND>(wParam);
        HWND front = GetForegroundWindow();
        for (int object = 0; object < state.objectCount; ++object) {
            if (!state.objects[object].acquired || !HasForegroundLevel(object))
                continue;
            HWND window = state.cooperativeWindow[object];
            if (activated != window || front != window)
                TakeAcquisition(object);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool HasForegroundLevel(int object)
{
    return (state.objects[object].cooperativeFlags & DISCL_FOREGROUND) != 0 &&
           state.cooperativeWindow[object] != nullptr;
}

bool WindowInFront(int object)
{
    return !HasForegroundLevel(object) || GetForegroundWindow() == state.cooperativeWindow[object];
}

void TakeAcquisition(int object)
{
    state.objects[object].acquired = 0;
    state.lostAcquisition[object] = true;
}

void ApplyForegroundRule(int object)
{
    if (state.objects[object].acquired && !WindowInFront(object))
        TakeAcquisition(object);
}

void WatchActivations(HWND window)
{
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!thread)
        return;
    for (int i = 0; i < watchedCount; ++i) {
        if (watched[i].thread == thread)
            return;
    }
    if (watchedCount >= kMaxWatchedThreads) {
        fprintf(stderr, "dinput: more than %d threads with foreground devices: thread %lu not "
                        "watched, its devices lose their acquisition at their next call\n",
                kMaxWatchedThreads, thread);
        return;
    }
    // The hook's procedure is this DLL's code: the DLL stays loaded for the process's life, even
    // when the module that imported it is unloaded.
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCSTR>(&ActivationHook), &self)) {
        fprintf(stderr, "dinput: GetModuleHandleExA(pin) failed with error %lu: no activation "
                        "hook, foreground devices lose their acquisition at their next call\n",
                GetLastError());
        return;
    }
    // A thread hook of this process: its procedure is in the process's code, so no module handle.
    HHOOK hook = SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, thread);
    if (!hook) {
        fprintf(stderr, "dinput: SetWindowsHookExA(WH_CBT) for thread %lu failed with error %lu: "
                        "its devices lose their acquisition at their next call\n",
                thread, GetLastError());
        return;
    }
    watched[watchedCount++] = {thread, hook};
}

}  // namespace sdi
