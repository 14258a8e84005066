// DirectInput's foreground rule over the scripted joysticks: a device whose cooperative level has
// DISCL_FOREGROUND reads only while its window is the foreground window. Windows takes the
// acquisition away the moment the window leaves the foreground; here a hook of the window's
// thread sees every activation there (a modal dialog, another window of the program) and the
// window's end, and calls on a device look at the foreground now and then, for a window of
// another thread or program.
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

constexpr DWORD kForegroundLookMs = 100;

LRESULT CALLBACK ActivationHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE || code == HCBT_DESTROYWND) {
        // A window is about to become the active (and foreground) one: every foreground device
        // of another window loses its acquisition, and so does one whose window comes back to
        // the front after another had it. A window destroyed takes its devices' along.
        HWND window = reinterpret_cast<HWND>(wParam);
        HWND front = nullptr;
        bool frontKnown = false;
        for (int object = 0; object < state.objectCount; ++object) {
            if (!state.objects[object].acquired || !HasForegroundLevel(object))
                continue;
            HWND own = state.cooperativeWindow[object];
            bool lost;
            if (code == HCBT_DESTROYWND) {
                lost = own == window;
            } else if (own != window) {
                lost = true;
            } else {
                if (!frontKnown)
                    front = GetForegroundWindow();
                frontKnown = true;
                lost = front != own;
            }
            if (lost)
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
    if (!state.objects[object].acquired || !HasForegroundLevel(object))
        return;
    DWORD now = GetTickCount();
    if (state.activationsWatched[object] && now - state.lastForegroundCheck < kForegroundLookMs)
        return;
    state.lastForegroundCheck = now;
    if (!WindowInFront(object))
        TakeAcquisition(object);
}

bool WatchActivations(HWND window)
{
    DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (!thread)
        return false;
    for (int i = 0; i < watchedCount; ++i) {
        if (watched[i].thread == thread)
            return true;
    }
    if (watchedCount >= kMaxWatchedThreads) {
        fprintf(stderr, "dinput: more than %d threads with foreground devices: thread %lu not "
                        "watched, its devices look at the foreground at every call\n",
                kMaxWatchedThreads, thread);
        return false;
    }
    // The hook's procedure is this DLL's code: the DLL stays loaded for the process's life, even
    // when the module that imported it is unloaded.
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                            reinterpret_cast<LPCSTR>(&ActivationHook), &self)) {
        fprintf(stderr, "dinput: GetModuleHandleExA(pin) failed with error %lu: no activation "
                        "hook, foreground devices look at the foreground at every call\n",
                GetLastError());
        return false;
    }
    // A thread hook of this process: its procedure is in the process's code, so no module handle.
    HHOOK hook = SetWindowsHookExA(WH_CBT, ActivationHook, nullptr, thread);
    if (!hook) {
        fprintf(stderr, "dinput: SetWindowsHookExA(WH_CBT) for thread %lu failed with error %lu: "
                        "its devices look at the foreground at every call\n",
                thread, GetLastError());
        return false;
    }
    watched[watchedCount++] = {thread, hook};
    return true;
}

}  // namespace sdi
