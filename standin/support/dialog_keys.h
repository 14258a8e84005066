// The keys a pilot presses in a dialog (Esc, Enter, Tab, Delete), as the keyboard gives them: to
// the control with the focus, through the dialog's own loop, which handles them as a pilot's keys.
#pragma once
#include <windows.h>

#include <string>

namespace standin {

enum class DialogKey { Escape, Enter, Tab, Delete };
// "esc" or "escape", "enter" or "return", "tab", "delete" or "del", in any case.
bool ParseDialogKey(const std::string& name, DialogKey* key);
const char* DialogKeyName(DialogKey key);

// Presses the key: its down and up messages go to the control with the focus (the dialog itself
// when none of its controls has it) and the dialog's loop handles them. On the dialog's thread
// they take effect once that loop runs again (by the next step); from another thread the key
// reaches the loop as one message, turned into the down and the up on the dialog's thread (so a
// key that closes the dialog is one press there too, whatever the threads' pace), and the call
// returns once the loop has handled them (2 s at most) or the dialog closed at the key. Refused
// when no dialog is open, or when it closed before the key reached it.
bool PressKey(HWND dialog, DialogKey key, std::string* error = nullptr);

}  // namespace standin
