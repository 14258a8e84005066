// A dialog's closing: waited for from another thread, or forced by a run that must not hang on a
// dialog left open.
#pragma once
#include <windows.h>

#include <string>

namespace standin {

// From a thread other than the dialog's: waits until the dialog has closed; false after
// timeoutMs, and at once on the dialog's own thread, where waiting would keep it open.
bool WaitUntilClosed(HWND dialog, DWORD timeoutMs);

// Closes a window more firmly each half second, one attempt a call: WM_CLOSE (which a dialog
// takes as Cancel), then EndDialog, then DestroyWindow; then it gives up. Called from the
// window's thread, whose loop does the closing between calls.
class DialogCloser {
public:
    explicit DialogCloser(HWND window = nullptr) : window_(window) {}
    // The next attempt when it is due; true once the window is closed or every attempt was made.
    // What the platform refused, and the giving up, are added to *failure.
    bool Close(std::string* failure);

private:
    HWND window_;
    int attempts_ = 0;
    DWORD lastAttempt_ = 0;
};

}  // namespace standin
