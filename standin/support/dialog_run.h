// A run: the command that opens a modal dialog, and steps done while it is open, at a pace.
//
// A modal dialog's WM_COMMAND returns only once the dialog has closed, so whoever opens it cannot
// drive it: RunDialogCommand sends the command and runs the steps while the dialog is open, from
// a timer of the host's thread (its callback runs inside the dialog's modal loop, as the module's
// ticks do) or from a second thread, and ends a dialog that never opens or never closes after a
// bound instead of hanging. The host's own calls (Tick, KeyEvent, a joystick's button) belong on
// the host's thread, in steps run there.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "dialog_keys.h"

namespace standin {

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
// returned. It fails (DialogRun::failure) when no dialog opens within openWithinMs (a window that
// opened instead, or that opens after that while the command has not returned, is closed), when
// a step fails or the dialog closes before its last
// step (the rest do not run), and when the dialog is still open closeWithinMs after the last
// step. A dialog the run must close gets WM_CLOSE (Cancel), then EndDialog, then DestroyWindow,
// half a second apart. On the host thread a step that runs a message loop holds the next one
// back; on a second thread each step's messages to the dialog are handled by the dialog's loop.
DialogRun RunDialogCommand(UINT command, const std::vector<DialogStep>& steps,
                           const DialogRunOptions& options = DialogRunOptions());

}  // namespace standin
