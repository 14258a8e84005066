/*
 * Drives a modal dialog owned by the main window through the dialog's own messages, the way
 * someone at the keyboard and mouse would. It lists the visible windows the main window owns and
 * picks a #32770 dialog by caption. It describes the dialog's child controls by kind, text and
 * state, and finds one by id or by its label. It acts on that control with BM_CLICK, WM_SETTEXT or
 * posted key messages. RunDialogCommand sends the opening WM_COMMAND while a thread timer, fired
 * from inside the dialog's loop, moves a Run through opening, stepping, closing and forcing. Steps
 * run either in that timer callback or on a second thread woken by the `opened` event.
 */
#include "dialog_driver.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <memory>

#include "standin.h"

namespace standin {
namespace {

// A class name longer than 63 characters comes back cut short; if the call fails, the result is
// the empty string.
std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

bool IsClass(HWND window, const char* name)
{
    // The comparison ignores case, so "button" matches "Button".
    return lstrcmpiA(ClassOf(window).c_str(), name) == 0;
}

// Whether the main window owns the window, itself or through windows it owns.
bool OwnedByMainWindow(HWND window)
{
    HWND main = MainWindow();
    // If MainWindow() is null, no owner in the chain can equal it, so the answer is false.
    for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER)) {
        if (owner == main)
            return true;
    }
    return false;
}

// EnumThreadWindows callback: `list` carries the vector's address, and returning TRUE keeps the
// enumeration going to the thread's last window.
BOOL CALLBACK CollectOwnedWindow(HWND window, LPARAM list)
{
    if (IsWindowVisible(window) && OwnedByMainWindow(window))
        reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The shown top-level windows of the main window's thread that it owns, dialogs or not.
std::vector<HWND> OwnedWindows()
{
    std::vector<HWND> windows;
    HWND main = MainWindow();
    // Without a main window nothing is enumerated and the list stays empty.
    if (main)
        EnumThreadWindows(GetWindowThreadProcessId(main, nullptr), CollectOwnedWindow,
                          reinterpret_cast<LPARAM>(&windows));
    return windows;
}

bool IsDriveableDialog(HWND window)
{
    // "#32770" is the class of predefined dialogs, which message boxes share; windows that
    // IsMessageBox accepts are left out.
    return IsClass(window, "#32770") && !IsMessageBox(window);
}

// The first of the candidates that is a dialog with the caption, preferring one that is enabled.
HWND ChooseDialog(const std::vector<HWND>& candidates, const std::string& caption)
{
    // Keeps the first disabled match as a fallback: with candidates {disabled A, enabled B}, both
    // matching, B is returned. An empty caption matches every dialog, and no match gives null.
    HWND disabled = nullptr;
    for (HWND window : candidates) {
        if (!IsDriveableDialog(window) || (!caption.empty() && WindowCaption(window) != caption))
            continue;
        if (IsWindowEnabled(window))
            return window;
        if (!disabled)
            disabled = window;
    }
    return disabled;
}

// A control's text as a pilot reads it: without the '&' that marks a mnemonic ("&&" is one '&').
std::string WithoutMnemonic(const std::string& text)
{
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '&' skips itself and keeps the next character: "&Save" gives "Save", "A&&B" gives
        // "A&B", and a '&' at the very end is kept.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        plain += text[i];
    }
    return plain;
}

bool IsWholeNumber(const std::string& text)
{
    // Digits only: "12" is a number, while "", "-1" and "+3" are not.
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Kind(HWND control, const std::string& className)
{
    // BS_TYPEMASK keeps the style bits that pick a button's type; any type not listed below, such
    // as BS_PUSHBUTTON or owner-draw, reads as "push button".
    LONG style = GetWindowLongA(control, GWL_STYLE);
    if (lstrcmpiA(className.c_str(), "Button") == 0) {
        switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON: return "default button";
        case BS_CHECKBOX: case BS_AUTOCHECKBOX: case BS_3STATE: case BS_AUTO3STATE: return "check box";
        case BS_RADIOBUTTON: case BS_AUTORADIOBUTTON: return "radio button";
        case BS_GROUPBOX: return "group box";
        default: return "push button";
        }
    }
    if (lstrcmpiA(className.c_str(), "Edit") == 0)
        return "field";
    if (lstrcmpiA(className.c_str(), "Static") == 0) {
        int type = style & SS_TYPEMASK;
        // Statics showing an icon, bitmap or enhanced metafile are "picture"; every other static
        // type is "text".
        return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE ? "picture" : "text";
    }
    // Other classes keep their class name as their kind, for example "ComboBox".
    return className;
}

bool IsCheckable(const std::string& kind)
{
    return kind == "check box" || kind == "radio button";
}

HWND FocusOfThread(HWND dialog)
{
    GUITHREADINFO info;
    memset(&info, 0, sizeof info);
    // GetGUIThreadInfo requires cbSize to be set first. The result is null if the call fails or if
    // the thread has no focus window.
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info))
        return nullptr;
    return info.hwndFocus;
}

DialogControl Describe(HWND control, HWND focus)
{
    DialogControl seen;
    seen.window = control;
    seen.id = GetDlgCtrlID(control);
    seen.className = ClassOf(control);
    seen.kind = Kind(control, seen.className);
    // WM_GETTEXT goes to the control's thread: a second thread reads an edit field's text too.
    int length = static_cast<int>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0));
    // One extra byte for the terminating NUL; a negative length is taken as 0, which leaves a
    // one-byte buffer.
    std::vector<char> text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    SendMessageA(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    seen.text = text.data();
    // Only check boxes and radio buttons are asked for BM_GETCHECK; other kinds keep
    // DialogControl's default `check`.
    if (IsCheckable(seen.kind))
        seen.check = static_cast<int>(SendMessageA(control, BM_GETCHECK, 0, 0));
    seen.enabled = IsWindowEnabled(control) != FALSE;
    seen.visible = IsWindowVisible(control) != FALSE;
    // Callers that pass a null focus get `focused` false for every control.
    seen.focused = control == focus;
    return seen;
}

// Returns false in every case so that callers can write `return Fail(...)`; a null `error` drops
// the reason.
bool Fail(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

std::string Named(const DialogControl& control)
{
    // For example: default button 1 "OK".
    return control.kind + " " + std::to_string(control.id) + " " + Quoted(control.text);
}

// The control a pilot can act on: shown and enabled.
bool Usable(const DialogControl& control, const char* action, std::string* error)
{
    // Visibility is tested before enablement, so a control that is both hidden and disabled is
    // reported as hidden.
    if (!control.visible)
        return Fail(error, Named(control) + " is hidden: a pilot cannot " + action + " it");
    if (!control.enabled)
        return Fail(error, Named(control) + " is disabled: a pilot cannot " + action + " it");
    return true;
}

// The next control after this one among the dialog's own (z order, which is the tab order).
HWND NextControl(HWND control)
{
    // The next sibling window; it is used both to walk a dialog's children and to pair a label
    // with the control after it.
    return GetWindow(control, GW_HWNDNEXT);
}

// Values outside the enum map to 0.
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

}  // namespace

std::string WindowCaption(HWND window)
{
    // A caption longer than 255 characters is cut short.
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    return caption;
}

HWND FindDialog(const std::string& caption)
{
    // Unlike a run's opening phase, this considers every shown owned window, including ones that
    // were already open before.
    return ChooseDialog(OwnedWindows(), caption);
}

bool IsDialogOpen(HWND dialog)
{
    // A null, destroyed or hidden dialog all count as not open.
    return dialog && IsWindow(dialog) && IsWindowVisible(dialog);
}

std::vector<DialogControl> DialogControls(HWND dialog)
{
    std::vector<DialogControl> controls;
    if (!IsWindow(dialog))
        return controls;
    // The focus is read once for the whole list, so every control is compared against the same
    // window.
    HWND focus = FocusOfThread(dialog);
    // Only direct children are listed; controls nested inside a child window are not.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = NextControl(child))
        controls.push_back(Describe(child, focus));
    return controls;
}

std::string DescribeDialog(HWND dialog)
{
    std::string text;
    for (const DialogControl& control : DialogControls(dialog)) {
        char id[16];
        // The id is right-aligned in five columns, giving lines such as "    1 default button "OK"
        // focus".
        snprintf(id, sizeof id, "%5d", control.id);
        text += std::string(id) + " " + control.kind + " " + Quoted(control.text);
        std::vector<std::string> states;
        if (control.check >= 0)
            states.push_back(control.check == BST_CHECKED ? "checked"
                             : control.check == BST_INDETERMINATE ? "indeterminate" : "unchecked");
        if (!control.enabled)
            states.push_back("disabled");
        if (!control.visible)
            states.push_back("hidden");
        if (control.focused)
            states.push_back("focus");
        for (size_t i = 0; i < states.size(); ++i)
            text += (i ? ", " : " ") + states[i];
        text += "\n";
    }
    return text;
}

HWND FindControl(HWND dialog, const std::string& name, std::string* error)
{
    if (!IsDialogOpen(dialog)) {
        Fail(error, "no dialog is open");
        return nullptr;
    }
    // "#12" is looked up as id 12; a lone "#" stays as it is.
    std::string id = name.size() > 1 && name[0] == '#' ? name.substr(1) : name;
    std::vector<DialogControl> controls = DialogControls(dialog);
    // An all-digit name is tried as an id first and falls back to text matching, so a button
    // labelled "2" is still found when no control has id 2.
    if (IsWholeNumber(id)) {
        for (const DialogControl& control : controls) {
            if (std::to_string(control.id) == id)
                return control.window;
        }
    }
    // Mnemonics are removed from both sides, and a trailing ':' on the control is ignored: the
    // name "Name" or "&Name" matches the label "&Name:".
    std::string wanted = WithoutMnemonic(name);
    for (const DialogControl& control : controls) {
        if (control.kind == "field")
            continue;    // what a field holds is no name of it
        std::string plain = WithoutMnemonic(control.text);
        if (plain == wanted || (!plain.empty() && plain.back() == ':' &&
                                plain.substr(0, plain.size() - 1) == wanted))
            return control.window;
    }
    Fail(error, "no control " + Quoted(name) + " in the dialog " + Quoted(WindowCaption(dialog)));
    return nullptr;
}

bool ReadControlText(HWND dialog, const std::string& name, std::string* text, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    *text = Describe(control, nullptr).text;
    return true;
}

bool SetField(HWND dialog, const std::string& name, const std::string& text, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    // If the name found a label, the control right after it is used instead when it is a field.
    // Otherwise the label stays and fails the check below.
    DialogControl seen = Describe(control, nullptr);
    if (seen.kind == "text") {
        // A label names the field after it.
        HWND next = NextControl(control);
        if (next && Describe(next, nullptr).kind == "field")
            seen = Describe(next, nullptr);
    }
    if (seen.kind != "field")
        return Fail(error, Named(seen) + " is no field");
    if (!Usable(seen, "type into", error))
        return false;
    if (GetWindowLongA(seen.window, GWL_STYLE) & ES_READONLY)
        return Fail(error, Named(seen) + " is read-only: a pilot cannot type into it");
    // The focus as a click into the field gives it, through the dialog so that its default button
    // follows; then the text, which tells the dialog (EN_CHANGE) as typing does.
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(seen.window), TRUE);
    // A zero result from WM_SETTEXT counts as refusal.
    if (!SendMessageA(seen.window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())))
        return Fail(error, Named(seen) + " refused the text " + Quoted(text));
    return true;
}

bool Click(HWND dialog, const std::string& name, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    DialogControl seen = Describe(control, nullptr);
    // The check uses the class, not the kind, so check boxes and radio buttons can be clicked too;
    // group boxes cannot.
    if (lstrcmpiA(seen.className.c_str(), "Button") != 0 || seen.kind == "group box")
        return Fail(error, Named(seen) + " is no button");
    if (!Usable(seen, "click", error))
        return false;
    // The button's own mouse handling: pressed and released over it, then BN_CLICKED.
    SendMessageA(control, BM_CLICK, 0, 0);
    return true;
}

bool SetCheck(HWND dialog, const std::string& name, bool checked, std::string* error)
{
    HWND control = FindControl(dialog, name, error);
    if (!control)
        return false;
    DialogControl seen = Describe(control, nullptr);
    if (!IsCheckable(seen.kind))
        return Fail(error, Named(seen) + " is no check box");
    int wanted = checked ? BST_CHECKED : BST_UNCHECKED;
    // A radio button that is already unchecked passes with no click at all; one that is checked
    // cannot be cleared by clicking.
    if (seen.kind == "radio button" && !checked && seen.check != BST_UNCHECKED)
        return Fail(error, Named(seen) + " is a radio button: a click cannot uncheck it");
    // A three-state box may need two clicks.
    for (int clicks = 0; clicks < 3 && seen.check != wanted; ++clicks) {
        // Each click looks the control up again by its id through Click.
        if (!Click(dialog, std::to_string(seen.id), error))
            return false;
        // A click may close the dialog, and then there is no control left to read.
        if (!IsWindow(control))
            return Fail(error, "the dialog closed at the click of " + Named(seen));
        seen = Describe(control, nullptr);
    }
    if (seen.check != wanted)
        return Fail(error, Named(seen) + " stays " +
                               (seen.check == BST_CHECKED ? "checked" : "unchecked") + " when clicked");
    return true;
}

bool ParseDialogKey(const std::string& name, DialogKey* key)
{
    // Names are matched ignoring case ("ESC" works too); on an unknown name, *key is left
    // untouched.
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
    // Any value outside the enum gets "?".
    return "?";
}

namespace {

// A key's messages taken by another thread's loop: its message hook sees the marker posted after
// them, which that loop takes once it has handled them.
UINT KeysTakenMarker()
{
    // RegisterWindowMessageA returns the same number for the same string, and the static registers
    // it only once.
    static UINT marker = RegisterWindowMessageA("standin dialog driver: keys taken");
    return marker;
}
// An auto-reset event created at the first press from another thread and kept afterwards.
HANDLE keysTaken = nullptr;

LRESULT CALLBACK WatchForMarker(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    // Reacts only to the marker as a thread message (null hwnd) that the loop actually removes,
    // not to one it merely peeks at.
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == KeysTakenMarker() &&
        !message->hwnd && keysTaken)
        SetEvent(keysTaken);
    // Passes every message on to the next hook.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

bool PressKey(HWND dialog, DialogKey key, std::string* error)
{
    if (!IsDialogOpen(dialog))
        return Fail(error, "no dialog is open");
    DWORD dialogThread = GetWindowThreadProcessId(dialog, nullptr);
    HWND focus = FocusOfThread(dialog);
    // The key goes to the focused window when it is the dialog or one of its descendants;
    // otherwise it goes to the dialog itself.
    HWND target = focus && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    UINT vk = VirtualKey(key);
    // lParam as the keyboard gives it: one repeat, the scan code, Delete an extended key; the
    // release with the key down before and going up.
    LPARAM down = 1 | static_cast<LPARAM>(MapVirtualKeyA(vk, 0) << 16);
    if (key == DialogKey::Delete)
        down |= 1 << 24;
    LPARAM up = down | (1u << 30) | (1u << 31);
    // From another thread the press returns once the dialog's loop has handled it (or closed),
    // so that the next step sees what it did, as on the dialog's own thread the next timer
    // message comes only after the posted keys.
    bool otherThread = dialogThread != GetCurrentThreadId();
    HHOOK hook = nullptr;
    if (otherThread) {
        // The event is reset before each press, so a marker left over from an earlier press cannot
        // end this wait.
        if (!keysTaken)
            keysTaken = CreateEventA(nullptr, FALSE, FALSE, nullptr);
        if (keysTaken)
            ResetEvent(keysTaken);
        // The hook is set on the dialog's thread only; a null module is enough for a thread of
        // this process.
        hook = keysTaken ? SetWindowsHookExA(WH_GETMESSAGE, WatchForMarker, nullptr, dialogThread)
                         : nullptr;
        if (!hook)
            return Fail(error, "cannot watch the dialog's loop (SetWindowsHookExA failed with "
                               "error " + std::to_string(GetLastError()) + ")");
    }
    // Posted in order: down, up, then (from another thread only) the marker. The marker is a
    // thread message that comes after both keys.
    bool posted = PostMessageA(target, WM_KEYDOWN, vk, down) && PostMessageA(target, WM_KEYUP, vk, up) &&
                  (!otherThread || PostThreadMessageA(dialogThread, KeysTakenMarker(), 0, 0));
    // The error is read here, before the wait and the unhook can overwrite it.
    DWORD postError = GetLastError();
    if (hook) {
        DWORD start = GetTickCount();
        // Polls every 5 ms until the marker is seen, the dialog is no longer open, or 2000 ms
        // pass. Running out of time is not reported as a failure.
        while (posted && WaitForSingleObject(keysTaken, 5) == WAIT_TIMEOUT && IsDialogOpen(dialog) &&
               GetTickCount() - start < 2000) {
        }
        UnhookWindowsHookEx(hook);
    }
    // A posting failure is reported only after the hook is removed.
    if (!posted) {
        char reason[96];
        snprintf(reason, sizeof reason, "PostMessageA of %s failed with error %lu",
                 DialogKeyName(key), postError);
        return Fail(error, reason);
    }
    return true;
}

bool WaitUntilClosed(HWND dialog, DWORD timeoutMs)
{
    // On the dialog's own thread, waiting would block the loop that closes it, so only the present
    // state is reported.
    if (GetWindowThreadProcessId(dialog, nullptr) == GetCurrentThreadId())
        return !IsDialogOpen(dialog);
    DWORD start = GetTickCount();
    while (IsDialogOpen(dialog)) {
        // The unsigned subtraction still gives the elapsed time when GetTickCount wraps around.
        if (GetTickCount() - start >= timeoutMs)
            return false;
        Sleep(10);
    }
    return true;
}

DialogStep ClickStep(const std::string& name)
{
    // The name is captured by value, so the step remains valid after the caller's string goes
    // away.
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

// The step always reports success; `action` gets no way to return an error.
DialogStep DoStep(std::function<void(HWND dialog)> action)
{
    return [action](HWND dialog, std::string*) {
        action(dialog);
        return true;
    };
}

// --- a run ---

namespace {

// Opening leads to Stepping (or straight to Closing when there are no steps), then to Closing and
// Done; a failure in Opening, Stepping or Closing goes through Forcing to Done.
enum class Phase { Opening, Stepping, Closing, Forcing, Done };

// The state of one RunDialogCommand call, shared between PaceTimer and, when steps run on a second
// thread, StepsThread.
struct Run {
    // Points at RunDialogCommand's `steps` argument.
    const std::vector<DialogStep>* steps;
    DialogRunOptions options;
    DialogRun result;
    std::vector<HWND> before;    // the windows the main window owned before the command
    HWND dialog = nullptr;       // the dialog driven, or the window the run must close
    Phase phase = Phase::Opening;
    // GetTickCount when the current phase began, or when Force last acted.
    DWORD phaseStart = 0;
    int forcing = 0;             // how far closing it went: WM_CLOSE, EndDialog, DestroyWindow
    // True while a step runs in the timer callback, so that timer messages from a loop inside that
    // step do not start another step.
    bool inStep = false;
    // Id from SetTimer with no window; PaceTimer uses it to find this run.
    UINT_PTR timer = 0;
    // The second thread's: it starts at `opened` and gives up at `stop`; what it did is read
    // once it has ended.
    HANDLE thread = nullptr;
    HANDLE opened = nullptr;
    HANDLE stop = nullptr;
    // Written only by the second thread; read after that thread has ended.
    bool threadFailed = false;
    std::string threadFailure;
    size_t threadStepsDone = 0;
};

// Pointers to stack-owned Run objects, each removed before its RunDialogCommand returns.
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
    // The first failure is kept; anything Force adds later is appended to it.
    if (run.result.failure.empty())
        run.result.failure = failure;
    run.result.forced = true;
    run.forcing = 0;
    Enter(run, Phase::Forcing);
}

// Closes the window the run must close, more firmly each half second: WM_CLOSE (which a dialog
// takes as Cancel), EndDialog, DestroyWindow; then gives up.
void Force(Run& run)
{
    if (!IsDialogOpen(run.dialog)) {
        Enter(run, Phase::Done);
        return;
    }
    // The first action happens at once and each later one after 500 ms: WM_CLOSE at 0 ms,
    // EndDialog at 500, DestroyWindow at 1000, and giving up at 1500.
    if (run.forcing > 0 && InPhase(run) < 500)
        return;
    const char* refused = nullptr;
    switch (run.forcing++) {
    case 0:
        if (!PostMessageA(run.dialog, WM_CLOSE, 0, 0))
            refused = "PostMessageA(WM_CLOSE)";
        break;
    case 1:
        if (!EndDialog(run.dialog, IDCANCEL))
            refused = "EndDialog";
        break;
    case 2:
        if (!DestroyWindow(run.dialog))
            refused = "DestroyWindow";
        break;
    default:
        run.result.failure += "; it could not be closed";
        Enter(run, Phase::Done);
        return;
    }
    if (refused)
        run.result.failure += std::string("; ") + refused + " failed with error " +
                              std::to_string(GetLastError());
    // Restarts the clock so that the next escalation waits a full half second.
    run.phaseStart = GetTickCount();
}

void RunNextStep(Run& run)
{
    const std::vector<DialogStep>& steps = *run.steps;
    // stepsDone doubles as the index of the next step.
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
    // After the last step, Closing starts its own clock for closeWithinMs.
    if (run.result.stepsDone == steps.size())
        Enter(run, Phase::Closing);
}

void Pace(Run& run)
{
    switch (run.phase) {
    case Phase::Opening: {
        // Only windows missing from the snapshot taken before the command count, so a dialog that
        // was already open is never picked.
        std::vector<HWND> fresh;
        for (HWND window : OwnedWindows()) {
            if (std::find(run.before.begin(), run.before.end(), window) == run.before.end())
                fresh.push_back(window);
        }
        if (HWND dialog = ChooseDialog(fresh, run.options.caption)) {
            run.dialog = dialog;
            run.result.opened = true;
            run.result.caption = WindowCaption(dialog);
            Enter(run, run.steps->empty() ? Phase::Closing : Phase::Stepping);
            // Wakes the second thread, which waits for this event before its first step.
            if (run.thread)
                SetEvent(run.opened);
            return;
        }
        // Keeps polling on each tick until openWithinMs has passed.
        if (InPhase(run) < run.options.openWithinMs)
            return;
        std::string failure = "no dialog" +
                              (run.options.caption.empty() ? "" : " " + Quoted(run.options.caption)) +
                              " opened within " + std::to_string(run.options.openWithinMs) + " ms";
        if (!fresh.empty()) {
            // What opened instead, which would hold the command forever.
            run.dialog = fresh.front();
            StartForcing(run, failure + "; " + ClassOf(run.dialog) + " " +
                                  Quoted(WindowCaption(run.dialog)) + " opened instead");
        } else {
            run.result.failure = failure;
            Enter(run, Phase::Done);
        }
        return;
    }
    case Phase::Stepping:
        // On the timer path, a close during stepping is a failure naming the next step. With a
        // second thread, that thread's record and RunDialogCommand's final checks tell what
        // happened.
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
        Force(run);
        return;
    case Phase::Done:
        return;
    }
}

void CALLBACK PaceTimer(HWND, UINT, UINT_PTR timer, DWORD)
{
    Run* paced = nullptr;
    // Searches this thread's runs for the one that owns the timer.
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
    // Returns without running any step unless `opened` is signalled.
    if (WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0)
        return 0;
    const std::vector<DialogStep>& steps = *run.steps;
    for (size_t index = 0; index < steps.size(); ++index) {
        // Waits stepIntervalMs between steps, and stops early once `stop` is signalled.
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
    // The snapshot is taken before the command, so anything that appears afterwards counts as
    // opened by it.
    run.before = OwnedWindows();
    if (!MainWindow()) {
        run.result.failure = "no main window";
        return run.result;
    }
    if (options.stepsOn == StepsOn::SecondThread) {
        // Manual-reset events stay signalled after one SetEvent, however late the thread waits.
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
        // The run is registered before the command is sent, so PaceTimer finds it as soon as the
        // dialog's loop delivers timer messages.
        runs.push_back(&run);
        Enter(run, Phase::Opening);
        // While this call is under way, the timer drives the run's phases.
        run.result.commandResult = Send(WM_COMMAND, command, 0);
        runs.erase(std::find(runs.begin(), runs.end(), &run));
        KillTimer(nullptr, run.timer);
    }
    if (run.thread) {
        // Tells the thread to stop, whether it is waiting for `opened` or between two steps.
        SetEvent(run.stop);
        if (WaitForSingleObject(run.thread, 10000) != WAIT_OBJECT_0) {
            // A step that never returns: its thread keeps the run's record, which must outlive it.
            run.result.failure += (run.result.failure.empty() ? "" : "; ") +
                                  std::string("a step on the second thread did not return");
            DialogRun result = run.result;
            // Handing over the Run keeps it alive for the thread that may still be reading it.
            kept.release();    // the thread, its handles and the run are left to the process's end
            return result;
        }
        // With a second thread, its own count replaces the timer path's count.
        run.result.stepsDone = run.threadStepsDone;
        if (run.threadFailed && run.result.failure.empty())
            run.result.failure = run.threadFailure;
        CloseHandle(run.thread);
        CloseHandle(run.opened);
        CloseHandle(run.stop);
    }
    if (run.result.failure.empty()) {
        // Nothing else failed but no dialog was found: the command's result is reported in hex,
        // such as 0x0.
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
