/*
 * Ends a dialog's life from the host's side. WaitUntilClosed polls from another thread until the
 * dialog is gone or time runs out. DialogCloser escalates through three ways of closing, one per
 * call, with a pause between them for the window's own loop.
 */
#include "dialog_closing.h"

#include "dialog_controls.h"

namespace standin {

bool WaitUntilClosed(HWND dialog, DWORD timeoutMs)
{
    // On the dialog's own thread, sleeping would stop the messages that close the dialog, so the
    // answer is given at once.
    if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId())
        return !IsDialogOpen(dialog);
    DWORD start = GetTickCount();
    while (IsDialogOpen(dialog)) {
        // The unsigned subtraction stays correct when the tick count wraps around.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(10);
    }
    return true;
}

bool DialogCloser::Close(std::string* failure)
{
    if (!IsDialogOpen(window_))
        return true;
    // Spaces attempts at least 500 ms apart, so the previous one has time to take effect.
    if (attempts_ > 0 && GetTickCount() - lastAttempt_ < 500)
        return false;
    const char* refused = nullptr;
    switch (attempts_++) {
    case 0:
        if (!PostMessageA(window_, WM_CLOSE, 0, 0))
            refused = "PostMessageA(WM_CLOSE)";
        break;
    case 1:
        if (!EndDialog(window_, IDCANCEL))
            refused = "EndDialog";
        break;
    case 2:
        if (!DestroyWindow(window_))
            refused = "DestroyWindow";
        break;
    default:
        *failure += "; it could not be closed";
        return true;
    }
    if (refused)
        *failure += std::string("; ") + refused + " failed with error " + std::to_string(GetLastError());
    lastAttempt_ = GetTickCount();
    return false;
}

}  // namespace standin
