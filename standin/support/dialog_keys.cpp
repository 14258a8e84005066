#include "dialog_keys.h"

#include <stdio.h>

#include "dialog_controls.h"

namespace standin {
namespace {

const DWORD kLoopTakesKeyWithinMs = 2000;

UINT VirtualKey(DialogKey key)
{
    switch (key) {
    case DialogKey::Escape: return VK_ESCAPE;
    case DialogKey::Enter: return VK_RETURN;
    case DialogKey::Tab: return VK_TAB;
    case DialogKey::Delete: return VK_DELETE;
    }
    return 0;
}

// A key's messages as the keyboard gives them to the window with the focus (the dialog when
// none of its controls has it): lParam with one repeat and the scan code, Delete an extended
// key; the release with the key down before and going up.
struct KeyMessages {
    HWND target;
    UINT vk;
    LPARAM down, up;
};

KeyMessages KeyTo(HWND dialog, HWND focus, UINT vk)
{
    KeyMessages keys;
    keys.target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    keys.vk = vk;
    keys.down = 1 | static_cast<LPARAM>(MapVirtualKeyA(vk, 0) << 16);
    if (vk == VK_DELETE)
        keys.down |= 1 << 24;
    keys.up = keys.down | (1u << 30) | (1u << 31);
    return keys;
}

std::string PostFailed(const char* function, DialogKey key, DWORD error)
{
    char reason[96];
    snprintf(reason, sizeof reason, "%s of %s failed with error %lu", function, DialogKeyName(key),
             error);
    return reason;
}

// A press from another thread, handed to the dialog's thread. Only there can the down and the up
// go out together: posted from here, the dialog's loop may take the down, close the dialog at it
// and destroy its windows before the up is posted (error 1400, on a busy machine). So the press
// travels as one thread message, and a message hook of the dialog's thread, where the loop takes
// it, puts the down in its place with the window that has the focus then, posts the up after it
// and a marker after both; the marker, taken, says that the loop has handled the key.
struct PressChannel {
    CRITICAL_SECTION oneAtATime;    // one press from other threads at a time
    HANDLE taken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    volatile LONG number = 0;       // the press under way; messages of an earlier one are dropped
    HWND dialog = nullptr;
    UINT vk = 0;
    volatile LONG delivered = 0;    // the down is in the loop's hands
    volatile LONG postError = 0;    // the dialog's thread could not post the up or the marker
    PressChannel() { InitializeCriticalSection(&oneAtATime); }
};

PressChannel& Channel()
{
    static PressChannel channel;
    return channel;
}

UINT PressMessage()
{
    static UINT message = RegisterWindowMessageA("standin dialog driver: a key to press");
    return message;
}

UINT TakenMessage()
{
    static UINT message = RegisterWindowMessageA("standin dialog driver: keys taken");
    return message;
}

// On the dialog's thread, as its loop takes a message.
LRESULT CALLBACK PressInTheDialogsLoop(int code, WPARAM removal, LPARAM lParam)
{
    MSG* message = reinterpret_cast<MSG*>(lParam);
    PressChannel& channel = Channel();
    if (code == HC_ACTION && removal == PM_REMOVE && !message->hwnd &&
        (message->message == PressMessage() || message->message == TakenMessage())) {
        bool current = static_cast<LONG>(message->wParam) == channel.number;
        if (message->message == TakenMessage()) {
            if (current)
                SetEvent(channel.taken);
            message->message = WM_NULL;
        } else if (current && IsDialogOpen(channel.dialog)) {
            KeyMessages keys = KeyTo(channel.dialog, GetFocus(), channel.vk);
            UINT number = static_cast<UINT>(message->wParam);
            message->hwnd = keys.target;
            message->message = WM_KEYDOWN;
            message->wParam = keys.vk;
            message->lParam = keys.down;
            if (!PostMessageA(keys.target, WM_KEYUP, keys.vk, keys.up) ||
                !PostThreadMessageA(GetCurrentThreadId(), TakenMessage(), number, 0)) {
                InterlockedExchange(&channel.postError, static_cast<LONG>(GetLastError()));
                SetEvent(channel.taken);
            }
            InterlockedExchange(&channel.delivered, 1);
        } else {
            message->message = WM_NULL;    // a press of an earlier call, or for a dialog gone
        }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

bool PressFromAnotherThread(HWND dialog, DWORD dialogThread, DialogKey key, std::string* error)
{
    PressChannel& channel = Channel();
    EnterCriticalSection(&channel.oneAtATime);
    channel.dialog = dialog;
    channel.vk = VirtualKey(key);
    InterlockedExchange(&channel.delivered, 0);
    InterlockedExchange(&channel.postError, 0);
    LONG number = InterlockedIncrement(&channel.number);
    std::string failure;
    HHOOK hook = nullptr;
    if (channel.taken) {
        ResetEvent(channel.taken);
        hook = SetWindowsHookExA(WH_GETMESSAGE, PressInTheDialogsLoop, nullptr, dialogThread);
    }
    if (!hook) {
        failure = "cannot reach the dialog's loop (SetWindowsHookExA failed with error " +
                  std::to_string(GetLastError()) + ")";
    } else if (!PostThreadMessageA(dialogThread, PressMessage(), static_cast<WPARAM>(number), 0)) {
        failure = PostFailed("PostThreadMessageA", key, GetLastError());
    } else {
        // A dialog that closes at the key may end its loop before the marker is taken.
        DWORD start = GetTickCount();
        while (WaitForSingleObject(channel.taken, 5) == WAIT_TIMEOUT && IsDialogOpen(dialog) &&
               GetTickCount() - start < kLoopTakesKeyWithinMs) {
        }
    }
    if (hook)
        UnhookWindowsHookEx(hook);
    if (failure.empty()) {
        if (channel.postError)
            failure = PostFailed("PostMessageA", key, static_cast<DWORD>(channel.postError));
        else if (!channel.delivered && !IsDialogOpen(dialog))
            failure = std::string("the dialog closed before ") + DialogKeyName(key) + " reached it";
        else if (!channel.delivered)
            failure = std::string("the dialog's loop did not take ") + DialogKeyName(key) +
                      " within " + std::to_string(kLoopTakesKeyWithinMs) + " ms";
    }
    LeaveCriticalSection(&channel.oneAtATime);
    return failure.empty() || Refuse(error, failure);
}

}  // namespace

bool ParseDialogKey(const std::string& name, DialogKey* key)
{
    static const struct { const char* name; DialogKey key; } keys[] = {
        {"esc", DialogKey::Escape}, {"escape", DialogKey::Escape}, {"enter", DialogKey::Enter},
        {"return", DialogKey::Enter}, {"tab", DialogKey::Tab}, {"delete", DialogKey::Delete},
        {"del", DialogKey::Delete}};
    for (const auto& entry : keys) {
        if (lstrcmpiA(name.c_str(), entry.name) == 0) {
            *key = entry.key;
            return true;
        }
    }
    return false;
}

const char* DialogKeyName(DialogKey key)
{
    switch (key) {
    case DialogKey::Escape: return "Esc";
    case DialogKey::Enter: return "Enter";
    case DialogKey::Tab: return "Tab";
    case DialogKey::Delete: return "Delete";
    }
    return "?";
}

bool PressKey(HWND dialog, DialogKey key, std::string* error)
{
    if (!IsDialogOpen(dialog))
        return Refuse(error, "no dialog is open");
    DWORD dialogThread = GetWindowThreadProcessId(dialog, nullptr);
    if (dialogThread != GetCurrentThreadId())
        return PressFromAnotherThread(dialog, dialogThread, key, error);
    // On the dialog's thread its loop runs only after this step: both messages are queued before
    // it takes the down.
    KeyMessages keys = KeyTo(dialog, GetFocus(), VirtualKey(key));
    if (!PostMessageA(keys.target, WM_KEYDOWN, keys.vk, keys.down) ||
        !PostMessageA(keys.target, WM_KEYUP, keys.vk, keys.up))
        return Refuse(error, PostFailed("PostMessageA", key, GetLastError()));
    return true;
}

}  // namespace standin
