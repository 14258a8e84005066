// Driving a modal dialog owned by the host's main window as a pilot does: find it by its caption,
// read its controls, type into a field, click a button or a check box, press Esc, Enter, Tab or
// Delete (posted to the control with the focus, so that the dialog's own loop translates them as
// it does a pilot's keys), and see it close.
//
// A modal dialog's WM_COMMAND returns only once the dialog has closed, so whoever opens it cannot
// drive it: RunDialogCommand sends the command and runs the steps while the dialog is open, from
// a timer of the host's thread (its callback runs inside the dialog's modal loop, as the module's
// ticks do) or from a second thread, and ends a dialog that never opens or never closes after a
// bound instead of hanging. The control functions work from either thread; the host's own calls
// (Tick, KeyEvent, a joystick's button) belong on the host's thread, in steps run there.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace standin {

// One control of a dialog, as the platform reports it.
struct DialogControl {
    HWND window = nullptr;
    int id = 0;
    std::string className;    // "Button", "Edit", "Static", ...
    // "push button", "default button", "check box", "radio button", "group box", "field", "text",
    // "picture", or the class name for others.
    std::string kind;
    std::string text;         // as the control holds it, with the '&' of its mnemonic
    int check = -1;           // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; -1: no check box
    bool enabled = false;
    bool visible = false;
    bool focused = false;
};

// The open dialog (class #32770, not a message box) that the main window owns, itself or through
// another window it owns, with this caption (any caption when empty); of several, one that is
// enabled (the one in front). Null when there is none.
HWND FindDialog(const std::string& caption = "");
// Whether the dialog is still open: a window, and shown (EndDialog hides it at once).
bool IsDialogOpen(HWND dialog);
std::string WindowCaption(HWND window);

// Its controls in their order (the tab order), and the same a line each:
//   1002 check box "&Realistic trim" checked, focus
// with "unchecked", "checked" or "indeterminate" for check boxes, then "disabled", "hidden",
// "focus" where they hold.
std::vector<DialogControl> DialogControls(HWND dialog);
std::string DescribeDialog(HWND dialog);

// A control by what a pilot sees: its id ("1004" or "#1004"), or its text with or without the '&'
// of its mnemonic (a label's also without its ':'); a field's own text never names it. Null, with
// the reason in *error, when none is.
HWND FindControl(HWND dialog, const std::string& name, std::string* error = nullptr);

// The control's text; a static control's line of text.
bool ReadControlText(HWND dialog, const std::string& name, std::string* text,
                     std::string* error = nullptr);
// Types into an edit field (named by itself or by its label, the text before it): the focus goes
// to it as a click would give it, then its whole text becomes this one. Refused for a field that
// is disabled, hidden or read-only, and for a control that is no field.
bool SetField(HWND dialog, const std::string& name, const std::string& text,
              std::string* error = nullptr);
// Clicks a button (push button, check box, radio button) with the mouse: it takes the focus and
// tells the dialog. Refused for a disabled or hidden control, which a pilot cannot click.
bool Click(HWND dialog, const std::string& name, std::string* error = nullptr);
// Clicks a check box until it shows this state (a radio button: clicks it to check it); refused
// when it does not get there.
bool SetCheck(HWND dialog, const std::string& name, bool checked, std::string* error = nullptr);

enum class DialogKey { Escape, Enter, Tab, Delete };
// "esc" or "escape", "enter" or "return", "tab", "delete" or "del", in any case.
bool ParseDialogKey(const std::string& name, DialogKey* key);
const char* DialogKeyName(DialogKey key);
// Posts the key's down and up messages to the control with the focus (the dialog itself when
// none of its controls has it), as the keyboard would: the dialog's loop handles them. On the
// dialog's thread they take effect once that loop runs again (by the next step); from another
// thread the call returns once the loop has handled them (2 s at most) or the dialog closed.
bool PressKey(HWND dialog, DialogKey key, std::string* error = nullptr);

// From a thread other than the dialog's: waits until the dialog has closed; false after
// timeoutMs, and at once on the dialog's own thread, where waiting would keep it open.
bool WaitUntilClosed(HWND dialog, DWORD timeoutMs);

// One step of a run: answers false, with the reason in *error, when it could not be done.
typedef std::function<bool(HWND dialog, std::string* error)> DialogStep;
DialogStep ClickStep(const std::string& name);
DialogStep SetFieldStep(const std::string& name, const std::string& text);
DialogStep SetCheckStep(const std::string& name, bool checked);
DialogStep PressStep(DialogKey key);
// Anything else (a tick, a button of a joystick, a look at the controls), which cannot fail.
DialogStep DoStep(std::function<void(HWND dialog)> action);

enum class StepsOn { HostThread, SecondThread };

struct DialogRunOptions {
    std::string caption;            // the dialog to drive; empty: the first one that opens
    StepsOn stepsOn = StepsOn::HostThread;
    DWORD openWithinMs = 5000;      // from the command to the dialog
    DWORD closeWithinMs = 5000;     // from the last step to the dialog's closing
    DWORD stepIntervalMs = 10;      // between steps (the host thread's timer period)
};

// What happened in a run.
struct DialogRun {
    LRESULT commandResult = 0;      // what the WM_COMMAND returned
    bool opened = false;
    std::string caption;            // the dialog's
    size_t stepsDone = 0;           // steps that ran and succeeded
    bool closed = false;            // closed by a step (a click, a key), not by the run's bound
    bool forced = false;            // the run closed it: a step failed or it stayed open too long
    std::string failure;            // what went wrong; empty when the run went as planned
    bool Succeeded() const { return failure.empty(); }
};

// Sends WM_COMMAND command to the main window and, while the modal dialog it opens is open, runs
// the steps one at a time, each stepIntervalMs after the one before; returns when the command has
// returned. It fails (DialogRun::failure) when no dialog opens within openWithinMs (one that
// opened without the caption is closed), when a step fails or the dialog closes before its last
// step (the rest do not run), and when the dialog is still open closeWithinMs after the last
// step. A dialog the run must close gets WM_CLOSE (Cancel), then EndDialog, then DestroyWindow,
// half a second apart. On the host thread a step that runs a message loop holds the next one
// back; on a second thread each step's messages to the dialog are handled by the dialog's loop.
DialogRun RunDialogCommand(UINT command, const std::vector<DialogStep>& steps,
                           const DialogRunOptions& options = DialogRunOptions());

}  // namespace standin
