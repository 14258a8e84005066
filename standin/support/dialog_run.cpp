#include "dialog_run.h"

#include <stdio.h>

#include <algorithm>
#include <memory>

#include "dialog_actions.h"
#include "dialog_closing.h"
#include "dialog_controls.h"
#include "standin.h"

namespace standin {

DialogStep ClickStep(const std::string& name)
{
    return [name](HWND dialog, std::string* error) { return Click(dialog, name, error); };
}

DialogStep SetFieldStep(const std::string& name, const std::string& text)
{
    return [name, text](HWND dialog, std::string* error) {
        return SetField(dialog, name, text, error);
    };
}

DialogStep SetCheckStep(const std::string& name, bool checked)
{
    return [name, checked](HWND dialog, std::string* error) {
        return SetCheck(dialog, name, checked, error);
    };
}

DialogStep PressStep(DialogKey key)
{
    return [key](HWND dialog, std::string* error) { return PressKey(dialog, key, error); };
}

DialogStep DoStep(std::function<void(HWND dialog)> action)
{
    return [action](HWND dialog, std::string*) {
        action(dialog);
        return true;
    };
}

namespace {

// Late: no dialog opened within the bound, and the command has not returned.
enum class Phase { Opening, Late, Stepping, Closing, Forcing, Done };

struct Run {
    const std::vector<DialogStep>* steps;
    DialogRunOptions options;
    DialogRun result;
    std::vector<HWND> before;    // the windows the main window owned before the command
    HWND dialog = nullptr;       // the dialog driven, or the window the run must close
    Phase phase = Phase::Opening;
    DWORD phaseStart = 0;
    DialogCloser closer;         // once the run must close it
    bool inStep = false;
    UINT_PTR timer = 0;
    // The second thread's: it starts at `opened` and gives up at `stop`; what it did is read
    // once it has ended.
    HANDLE thread = nullptr;
    HANDLE opened = nullptr;
    HANDLE stop = nullptr;
    bool threadFailed = false;
    std::string threadFailure;
    size_t threadStepsDone = 0;
};

std::vector<Run*> runs;    // the runs under way on this thread, innermost last

void Enter(Run& run, Phase phase)
{
    run.phase = phase;
    run.phaseStart = GetTickCount();
}

DWORD InPhase(const Run& run)
{
    return GetTickCount() - run.phaseStart;
}

std::string StepOf(size_t index, size_t count)
{
    return "step " + std::to_string(index + 1) + " of " + std::to_string(count);
}

std::string ClosedBefore(const Run& run, size_t step)
{
    return "the dialog " + Quoted(run.result.caption) + " closed before " +
           StepOf(step, run.steps->size());
}

void StartForcing(Run& run, const std::string& failure)
{
    if (run.result.failure.empty())
        run.result.failure = failure;
    run.result.forced = true;
    run.closer = DialogCloser(run.dialog);
    Enter(run, Phase::Forcing);
}

void RunNextStep(Run& run)
{
    const std::vector<DialogStep>& steps = *run.steps;
    size_t index = run.result.stepsDone;
    std::string error;
    run.inStep = true;
    bool done = steps[index](run.dialog, &error);
    run.inStep = false;
    if (!done) {
        StartForcing(run, StepOf(index, steps.size()) + " failed: " + error);
        return;
    }
    ++run.result.stepsDone;
    if (run.result.stepsDone == steps.size())
        Enter(run, Phase::Closing);
}

// The shown windows the main window owns that it did not own before the command.
std::vector<HWND> FreshWindows(const Run& run)
{
    std::vector<HWND> fresh;
    for (HWND window : OwnedWindows()) {
        if (std::find(run.before.begin(), run.before.end(), window) == run.before.end())
            fresh.push_back(window);
    }
    return fresh;
}

// Once no dialog opened within the bound: the first window that opened (or opens later, while
// the command has not returned) would hold the command for ever, so the run closes it.
void CloseWhatOpenedInstead(Run& run)
{
    std::vector<HWND> fresh = FreshWindows(run);
    if (fresh.empty())
        return;
    HWND wanted = ChooseDialog(fresh, run.options.caption);
    run.dialog = wanted ? wanted : fresh.front();
    run.result.failure += "; " + ClassOf(run.dialog) + " " + Quoted(WindowCaption(run.dialog)) +
                          (wanted ? " opened too late" : " opened instead");
    StartForcing(run, run.result.failure);
}

void Pace(Run& run)
{
    switch (run.phase) {
    case Phase::Opening: {
        if (HWND dialog = ChooseDialog(FreshWindows(run), run.options.caption)) {
            run.dialog = dialog;
            run.result.opened = true;
            run.result.caption = WindowCaption(dialog);
            Enter(run, run.steps->empty() ? Phase::Closing : Phase::Stepping);
            if (run.thread)
                SetEvent(run.opened);
            return;
        }
        if (InPhase(run) < run.options.openWithinMs)
            return;
        run.result.failure = "no dialog" +
                             (run.options.caption.empty() ? "" : " " + Quoted(run.options.caption)) +
                             " opened within " + std::to_string(run.options.openWithinMs) + " ms";
        Enter(run, Phase::Late);
        CloseWhatOpenedInstead(run);
        return;
    }
    case Phase::Late:
        CloseWhatOpenedInstead(run);
        return;
    case Phase::Stepping:
        if (!IsDialogOpen(run.dialog)) {
            if (!run.thread)
                run.result.failure = ClosedBefore(run, run.result.stepsDone);
            Enter(run, Phase::Done);
        } else if (!run.thread) {
            RunNextStep(run);
        } else if (WaitForSingleObject(run.thread, 0) == WAIT_OBJECT_0) {
            if (run.threadFailed)
                StartForcing(run, run.threadFailure);
            else
                Enter(run, Phase::Closing);
        }
        return;
    case Phase::Closing:
        if (!IsDialogOpen(run.dialog)) {
            run.result.closed = true;
            Enter(run, Phase::Done);
        } else if (InPhase(run) >= run.options.closeWithinMs) {
            StartForcing(run, "the dialog " + Quoted(run.result.caption) + " was still open " +
                                  std::to_string(run.options.closeWithinMs) +
                                  " ms after its last step");
        }
        return;
    case Phase::Forcing:
        if (run.closer.Close(&run.result.failure))
            Enter(run, Phase::Done);
        return;
    case Phase::Done:
        return;
    }
}

void CALLBACK PaceTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    Run* paced = nullptr;
    for (Run* run : runs) {
        if (run->timer == timer)
            paced = run;
    }
    // A step that runs a message loop of its own does not start the next one; a step may start
    // a run of its own (runs grows).
    if (paced && !paced->inStep)
        Pace(*paced);
}

DWORD WINAPI StepsThread(void* context)
{
    Run& run = *static_cast<Run*>(context);
    HANDLE waits[] = {run.opened, run.stop};
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
        return 0;
    const std::vector<DialogStep>& steps = *run.steps;
    for (size_t index = 0; index < steps.size(); ++index) {
        if (index > 0 && WaitForSingleObject(run.stop, run.options.stepIntervalMs) == WAIT_OBJECT_0)
            return 0;
        if (!IsDialogOpen(run.dialog)) {
            run.threadFailed = true;
            run.threadFailure = ClosedBefore(run, index);
            return 0;
        }
        std::string error;
        if (!steps[index](run.dialog, &error)) {
            run.threadFailed = true;
            run.threadFailure = StepOf(index, steps.size()) + " failed: " + error;
            return 0;
        }
        ++run.threadStepsDone;
    }
    return 0;
}

}  // namespace

DialogRun RunDialogCommand(UINT command, const std::vector<DialogStep>& steps,
                           const DialogRunOptions& options)
{
    // On the heap: a second thread whose step never returns keeps it.
    std::unique_ptr<Run> kept(new Run);
    Run& run = *kept;
    run.steps = &steps;
    run.options = options;
    run.before = OwnedWindows();
    if (!MainWindow()) {
        run.result.failure = "no main window";
        return run.result;
    }
    if (options.stepsOn == StepsOn::SecondThread) {
        run.opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        run.stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (run.opened && run.stop)
            run.thread = CreateThread(nullptr, 0, StepsThread, &run, 0, nullptr);
        if (!run.thread) {
            run.result.failure = "cannot start the steps' thread: error " + std::to_string(GetLastError());
            if (run.opened)
                CloseHandle(run.opened);
            if (run.stop)
                CloseHandle(run.stop);
            return run.result;
        }
    }
    // A timer of this thread: its messages come through whatever loop runs here, the dialog's.
    run.timer = SetTimer(nullptr, 0, std::max<DWORD>(options.stepIntervalMs, USER_TIMER_MINIMUM),
                         PaceTimer);
    if (!run.timer) {
        run.result.failure = "SetTimer failed with error " + std::to_string(GetLastError());
    } else {
        runs.push_back(&run);
        Enter(run, Phase::Opening);
        run.result.commandResult = Send(WM_COMMAND, command, 0);
        runs.erase(std::find(runs.begin(), runs.end(), &run));
        KillTimer(nullptr, run.timer);
    }
    if (run.thread) {
        SetEvent(run.stop);
        if (WaitForSingleObject(run.thread, 10000) != WAIT_OBJECT_0) {
            // A step that never returns: its thread keeps the run's record, which must outlive it.
            run.result.failure += (run.result.failure.empty() ? "" : "; ") +
                                  std::string("a step on the second thread did not return");
            DialogRun result = run.result;
            kept.release();    // the thread, its handles and the run are left to the process's end
            return result;
        }
        run.result.stepsDone = run.threadStepsDone;
        if (run.threadFailed && run.result.failure.empty())
            run.result.failure = run.threadFailure;
        CloseHandle(run.thread);
        CloseHandle(run.opened);
        CloseHandle(run.stop);
    }
    if (run.result.failure.empty()) {
        if (!run.result.opened) {
            char result[32];
            snprintf(result, sizeof result, "0x%lx", static_cast<unsigned long>(run.result.commandResult));
            run.result.failure = "WM_COMMAND " + std::to_string(command) + " returned " + result +
                                 " without opening a dialog" +
                                 (options.caption.empty() ? "" : " " + Quoted(options.caption));
        } else if (run.result.stepsDone < steps.size()) {
            run.result.failure = ClosedBefore(run, run.result.stepsDone);
        }
    }
    // Closed by a step when the run did not close it: the command returned with the dialog gone.
    if (run.result.opened && !run.result.forced && !IsDialogOpen(run.dialog))
        run.result.closed = true;
    return run.result;
}

}  // namespace standin
