#include "settings_dialog.h"

#include <string.h>

#include "../base/fpu.h"
#include "../base/log.h"
#include "../base/module_files.h"
#include "../base/settings.h"
#include "../base/text.h"
#include "../joystick/joystick.h"
#include "../joystick/joystick_setup.h"
#include "../trim/takeoff_trims.h"
#include "../trim/trim_controller.h"
#include "../trim/trim_menu.h"
#include "../trim/trim_settings.h"
#include "../window/menu_table.h"
#include "settings_dialog_ids.h"
#include "settings_form.h"

namespace {

const char kSettingsMenuPath[] = "&Modules|&Varimond|&Settings...";

// The open dialog and what it holds; one at a time, on the host's thread.
struct DialogState {
    HWND dialog;
    HWND owner;
    HHOOK keyFilter;               // Delete during a capture
    LoggingSetting logging;        // the file's value when the dialog opened is in its record
    bool loggingRefused;           // the file's text was no switch
    AircraftInUse aircraft;
    SettingsForm form;
    bool applied;                  // values were put in use
    bool stopping;                 // the module stops: nothing more is done
    // A key whose write failed at an OK: the next OK writes it again.
    bool unsavedTrimKeys[TrimSettingCount];
    bool loggingUnsaved;
};

DialogState state;

void SetText(int controlId, const char* text)
{
    SetDlgItemTextA(state.dialog, controlId, text);
}

void ShowLine()
{
    SetText(IDC_LINE, state.form.line);
}

void ShowButtons()
{
    for (const FormButtonRecord& row : kFormButtons) {
        char text[kFormTextSize];
        int role = RoleIndex(row.role);
        FormatButtonInWords(text, sizeof text, state.form.buttons[role], state.form.sticks[role]);
        SetText(row.inUseTextId, text);
    }
}

void ShowTakeoffTrim()
{
    char text[kFormTextSize];
    FormatAircraftTakeoffTrim(text, sizeof text,
                              ReadTakeoffTrimOf(state.aircraft.flightModel, state.aircraft.title));
    SetText(IDC_AIRCRAFT_TAKEOFF_TRIM, text);
}

// The trim's answers reach the dialog while it is open.
class DialogListener final : public TrimDialogListener {
public:
    void Answer(const TrimDialogAnswer& answer) override
    {
        FormHears(state.form, answer);
        ShowButtons();
        ShowLine();
        if (answer.kind == TrimDialogAnswer::Said)
            ShowTakeoffTrim();    // Save Current Trim's result
    }
};

DialogListener listener;

bool SwitchInUse(const FormSwitchRecord& row)
{
    if (IsLoggingSwitch(row))
        return SettingField<uint8_t>(*state.logging.key, state.logging.record) != 0;
    return SettingField<uint8_t>(kTrimSettingKeys[row.setting], &CurrentTrimOptions()) != 0;
}

void FillControls()
{
    for (const FormSwitchRecord& row : kFormSwitches)
        CheckDlgButton(state.dialog, row.controlId, SwitchInUse(row) ? BST_CHECKED : BST_UNCHECKED);
    char text[kFormTextSize];
    for (const FormFieldRecord& row : kFormFields) {
        FormatFieldValue(text, sizeof text,
                         SettingField<double>(kTrimSettingKeys[row.setting], &CurrentTrimOptions()));
        SetText(row.controlId, text);
        FormatFieldHint(text, sizeof text, row);
        SetText(row.hintId, text);
    }
    SetText(IDC_BUTTONS_HINT, kFormButtonsHint);
    ShowButtons();
    FormatAircraftTitle(text, sizeof text, state.aircraft.title);
    SetText(IDC_AIRCRAFT_TITLE, text);
    FormatAircraftLimit(text, sizeof text, state.aircraft.usableTrimLimit);
    SetText(IDC_AIRCRAFT_LIMIT, text);
    ShowTakeoffTrim();
    ShowLine();
}

// While the dialog is open the sticks are read through it: DirectInput reads a foreground device
// only while its window is in front, and the dialog is.
void BindSticks(HWND window)
{
    BindJoysticksTo(window);
    // Their reads fail until each is acquired again: a hold goes on meanwhile.
    TrimSticksRebound();
}

// Delete during a capture chooses no button. The dialog's loop gives the key to the control with
// the focus, which has no use for it; the loop's message filter sees it first.
LRESULT CALLBACK KeyFilter(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && message && state.dialog && !state.stopping &&
        state.form.capturing && message->message == WM_KEYDOWN && message->wParam == VK_DELETE &&
        (message->hwnd == state.dialog || IsChild(state.dialog, message->hwnd))) {
        HostFpuEntry entry;
        EnterModuleFpu(entry);
        TrimDialogCaptureEnd(true);
        LeaveModuleFpu(entry);
        return TRUE;    // handled: the control never sees it
    }
    return CallNextHookEx(state.keyFilter, code, wParam, lParam);
}

void BeginCapture(TrimButtonRole role)
{
    // The trim answers with the prompt for the dialog's line (or why no capture begins).
    TrimDialogCapture(role, state.form.buttons);
}

// Ends a capture of the dialog's, if one runs (the trim says so through the listener).
void EndCapture()
{
    if (state.form.capturing)
        TrimDialogCaptureEnd(false);
    state.form.capturing = false;
}

// A switch or a field's value into use, written when it differs from the value in use, when the
// file's own text was refused, or when an earlier write of it failed. False when a write failed.
bool UseTrimKey(TrimSettingId id, const void* value, bool differs)
{
    bool write = differs || TrimSettingRefused(id) || state.unsavedTrimKeys[id];
    bool written = UseTrimSetting(id, value, write);
    state.unsavedTrimKeys[id] = !written;
    return written;
}

// The line for the first key that could not be written.
void NoteUnwritten(bool* failed, const char* key)
{
    if (*failed)
        return;
    *failed = true;
    FormatCannotWrite(state.form.line, sizeof state.form.line, CurrentModuleFiles().settingsPath, key);
}

// OK: every field is checked first; when all are right each value is used at once, and written
// when it differs from the one in use (or its text in the file was refused). A write that fails
// keeps the dialog open.
void Ok()
{
    EndCapture();
    double values[kFormFieldCount];
    for (int i = 0; i < kFormFieldCount; ++i) {
        const FormFieldRecord& row = kFormFields[i];
        // The whole text: its length first, so that a text longer than the buffer, which the read
        // would cut, is refused rather than taken for what it begins with.
        HWND field = GetDlgItem(state.dialog, row.controlId);
        char text[kFormFieldTextSize];
        int length = GetWindowTextLengthA(field);
        text[0] = '\0';
        GetWindowTextA(field, text, sizeof text);
        if (!CheckFormField(row, text, static_cast<size_t>(length), &values[i])) {
            FormatFieldWrong(state.form.line, sizeof state.form.line, row);
            ShowLine();
            SendMessageA(state.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
            return;
        }
    }
    state.form.line[0] = '\0';
    bool failed = false;
    const TrimOptions& options = CurrentTrimOptions();
    for (const FormSwitchRecord& row : kFormSwitches) {
        uint8_t on = IsDlgButtonChecked(state.dialog, row.controlId) == BST_CHECKED ? 1 : 0;
        if (IsLoggingSwitch(row)) {
            const SettingKey& key = *state.logging.key;
            bool differs = on != SettingField<uint8_t>(key, state.logging.record);
            if (differs || state.loggingRefused || state.loggingUnsaved) {
                AssignSettingValue(key, state.logging.record, &on);
                bool written = WriteSettingKey(key, state.logging.record);
                state.loggingUnsaved = !written;
                state.loggingRefused = state.loggingRefused && !written;
                if (!written) {
                    LogMessage("Cannot write %s: %s not saved", CurrentModuleFiles().settingsPath,
                               key.name);
                    NoteUnwritten(&failed, key.name);
                }
            }
            continue;
        }
        bool differs = on != SettingField<uint8_t>(kTrimSettingKeys[row.setting], &options);
        if (!UseTrimKey(row.setting, &on, differs))
            NoteUnwritten(&failed, kTrimSettingKeys[row.setting].name);
    }
    for (int i = 0; i < kFormFieldCount; ++i) {
        const FormFieldRecord& row = kFormFields[i];
        bool differs = values[i] != SettingField<double>(kTrimSettingKeys[row.setting], &options);
        if (!UseTrimKey(row.setting, &values[i], differs))
            NoteUnwritten(&failed, kTrimSettingKeys[row.setting].name);
    }
    ButtonCode inUse[kButtonRoleCount];
    TrimButtonsInUse(inUse);
    for (const ButtonRoleRecord& record : kButtonRoles) {
        // A button and its stick's name are used and written together, as a capture writes them;
        // a button the dialog left as it was keeps the name saved with it.
        int role = RoleIndex(record.role);
        bool write = state.form.chosen[role] || state.form.buttons[role] != inUse[role] ||
                     TrimSettingRefused(record.codeSetting) ||
                     state.unsavedTrimKeys[record.codeSetting] ||
                     state.unsavedTrimKeys[record.stickSetting];
        if (!write)
            continue;
        if (!UseTrimKey(record.codeSetting, &state.form.buttons[role], true))
            NoteUnwritten(&failed, kTrimSettingKeys[record.codeSetting].name);
        if (!UseTrimKey(record.stickSetting, state.form.sticks[role], true))
            NoteUnwritten(&failed, kTrimSettingKeys[record.stickSetting].name);
    }
    TrimUseButtons(state.form.buttons);
    TrimOptionsChanged();
    RefreshTrimMenuChecks();
    state.applied = true;
    if (failed) {
        ShowLine();
        return;
    }
    EndDialog(state.dialog, IDOK);
}

void Cancel()
{
    // During a capture Cancel (the button or Esc) ends only the capture.
    if (state.form.capturing) {
        EndCapture();
        state.form.line[0] = '\0';
        ShowLine();
        return;
    }
    EndDialog(state.dialog, IDCANCEL);
}

INT_PTR HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam)
{
    switch (message) {
    case WM_INITDIALOG:
        state.dialog = dialog;
        BindSticks(dialog);
        TrimDialogOpens();
        SetTrimDialogListener(&listener);
        FillControls();
        return TRUE;
    case WM_COMMAND:
        if (state.stopping)
            return TRUE;
        switch (LOWORD(wParam)) {
        case IDOK:
            Ok();
            return TRUE;
        case IDCANCEL:
            Cancel();
            return TRUE;
        case IDC_TRIM_BUTTON:
            BeginCapture(TrimButtonRole::Trim);
            return TRUE;
        case IDC_TAKEOFF_BUTTON:
            BeginCapture(TrimButtonRole::Takeoff);
            return TRUE;
        case IDC_SAVE_CURRENT_TRIM:
            SaveCurrentTrimCommand(CaptureFor::Dialog);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // The close box closes the dialog, a capture or not.
        if (!state.stopping) {
            EndCapture();
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    case WM_DESTROY:
        if (!state.stopping) {
            SetTrimDialogListener(nullptr);
            EndCapture();
            BindSticks(state.owner);
        }
        return FALSE;
    }
    return FALSE;
}

// A way into the module, as its window procedure is: the module's work runs under its own FPU
// control word, and the host's comes back at every return.
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    HostFpuEntry entry;
    EnterModuleFpu(entry);
    INT_PTR result = HandleDialogMessage(dialog, message, wParam);
    LeaveModuleFpu(entry);
    return result;
}

}  // namespace

void RegisterSettingsMenuEntry()
{
    AddMenuEntry(CmdSettings, kSettingsMenuPath, false);
}

SettingsDialogEnd RunSettingsDialog(HINSTANCE instance, HWND owner, const LoggingSetting& logging,
                                    const AircraftInUse& aircraft)
{
    if (state.dialog)
        return SettingsDialogEnd::NotOpened;    // one is open already (a command sent to it twice)
    memset(&state, 0, sizeof state);
    state.owner = owner;
    state.logging = logging;
    ApplyBuiltInDefaults(logging.key, 1, logging.record);
    state.loggingRefused = ReadSettingKey(*logging.key, logging.record) == SettingRead::Refused;
    state.aircraft = aircraft;
    ButtonCode inUse[kButtonRoleCount];
    TrimButtonsInUse(inUse);
    OpenForm(state.form, inUse, AttachedSticks());
    state.keyFilter = SetWindowsHookExA(WH_MSGFILTER, KeyFilter, nullptr, GetCurrentThreadId());
    if (!state.keyFilter)
        LogMessage("SetWindowsHookEx(WH_MSGFILTER) failed (error %lu): Delete chooses no button "
                   "in the settings dialog", GetLastError());
    // The platform's dialog loop runs under the host's FPU environment, as every call to the host.
    EnterHostFpu();
    INT_PTR result = DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_VARIMOND_SETTINGS), owner,
                                     SettingsDialogProc, 0);
    LeaveHostFpu();
    if (result == -1)
        LogMessage("DialogBoxParam failed (error %lu): no settings dialog", GetLastError());
    if (state.keyFilter)
        UnhookWindowsHookEx(state.keyFilter);
    bool applied = state.applied && !state.stopping;
    state.dialog = nullptr;
    state.keyFilter = nullptr;
    if (result == -1)
        return SettingsDialogEnd::NotOpened;
    return applied ? SettingsDialogEnd::Applied : SettingsDialogEnd::NothingChanged;
}

bool SettingsDialogOpen()
{
    return state.dialog != nullptr;
}

void EndSettingsDialogForStop()
{
    if (!state.dialog)
        return;
    state.stopping = true;
    SetTrimDialogListener(nullptr);
    EndDialog(state.dialog, IDCANCEL);
}
