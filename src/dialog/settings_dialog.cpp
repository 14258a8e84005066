#include "settings_dialog.h"

#include <string.h>

#include "../base/fpu.h"
#include "../base/log.h"
#include "../base/module_files.h"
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
    AircraftInUse aircraft;
    SettingsForm form;
    bool applied;                  // values were put in use
    bool stopping;                 // the module stops: nothing more is done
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
    for (int role = 0; role < kButtonRoleCount; ++role) {
        char text[kFormTextSize];
        FormatButtonInWords(text, sizeof text, state.form.buttons[role], state.form.sticks[role]);
        SetText(FormRoleInUseId(role), text);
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

void FillControls()
{
    for (const FormSwitchRecord& row : kFormSwitches) {
        CheckDlgButton(state.dialog, row.controlId,
                       FormSwitchInUse(state.form, row) ? BST_CHECKED : BST_UNCHECKED);
    }
    char text[kFormTextSize];
    for (const FormFieldRecord& row : kFormFields) {
        FormatFieldLabel(text, sizeof text, state.form, row);
        SetText(row.labelId, text);
        FormatFieldValue(text, sizeof text, FormFieldInUse(state.form, row));
        SetText(row.controlId, text);
        FormatFieldHint(text, sizeof text, state.form, row);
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

// A key OK wrote, or could not write: one it could not is logged, and said on the line when it is
// the first.
void Written(FormKey key, bool written)
{
    if (!written)
        LogNotSaved(FormSettingKey(state.form, key));
    FormKeyWritten(state.form, key, written, CurrentModuleFiles().settingsPath);
}

// A switch's or a field's value into use, and into the settings file when the plan says so.
void Use(FormKey key, const void* value, bool write)
{
    bool written = UseSettingValue(state.form.tables[key.table], key.index, value, write);
    if (write)
        Written(key, written);
}

// OK: every field is checked first; when all are right each value is used at once, and written
// as the form's plan says. A write that fails keeps the dialog open.
void Ok()
{
    EndCapture();
    FormOkValues values;
    for (int i = 0; i < kFormFieldCount; ++i) {
        const FormFieldRecord& row = kFormFields[i];
        // The whole text: its length first, so that a text longer than the buffer, which the read
        // would cut, is refused rather than taken for what it begins with.
        HWND field = GetDlgItem(state.dialog, row.controlId);
        char text[kFormFieldTextSize];
        int length = GetWindowTextLengthA(field);
        text[0] = '\0';
        GetWindowTextA(field, text, sizeof text);
        if (!CheckFormField(state.form, row, text, static_cast<size_t>(length),
                            &values.fields[i])) {
            FormatFieldWrong(state.form.line, sizeof state.form.line, state.form, row);
            ShowLine();
            SendMessageA(state.dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(field), TRUE);
            return;
        }
    }
    for (int i = 0; i < kFormSwitchCount; ++i) {
        values.switches[i] =
            IsDlgButtonChecked(state.dialog, kFormSwitches[i].controlId) == BST_CHECKED ? 1 : 0;
    }
    FormOkPlan plan = PlanFormOk(state.form, values);
    state.form.line[0] = '\0';
    for (int i = 0; i < kFormSwitchCount; ++i)
        Use(kFormSwitches[i].key, &values.switches[i], plan.switches[i]);
    for (int i = 0; i < kFormFieldCount; ++i)
        Use(kFormFields[i].key, &values.fields[i], plan.fields[i]);
    for (const ButtonRoleRecord& record : kButtonRoles) {
        int role = RoleIndex(record.role);
        if (!plan.buttons[role])
            continue;
        ButtonSaved saved =
            SaveButton(record.role, state.form.buttons[role], state.form.sticks[role]);
        Written(FormCodeKey(record.role), saved.code);
        Written(FormStickKey(record.role), saved.stick);
    }
    TrimUseButtons(state.form.buttons);
    TrimOptionsChanged();
    RefreshTrimMenuChecks();
    state.applied = true;
    if (state.form.line[0] != '\0') {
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
    case WM_COMMAND: {
        if (state.stopping)
            return TRUE;
        TrimButtonRole role;
        switch (LOWORD(wParam)) {
        case IDOK:
            Ok();
            return TRUE;
        case IDCANCEL:
            Cancel();
            return TRUE;
        case IDC_SAVE_CURRENT_TRIM:
            SaveCurrentTrimCommand(CaptureFor::Dialog);
            return TRUE;
        default:
            if (!FormRoleOfButton(LOWORD(wParam), &role))
                return FALSE;
            BeginCapture(role);
            return TRUE;
        }
    }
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

SettingsDialogEnd RunSettingsDialog(HINSTANCE instance, HWND owner, const SettingTable& frameKeys,
                                    const AircraftInUse& aircraft)
{
    if (state.dialog)
        return SettingsDialogEnd::NotOpened;    // one is open already (a command sent to it twice)
    memset(&state, 0, sizeof state);
    state.owner = owner;
    state.aircraft = aircraft;
    // The frame's keys show what the settings file says now.
    ReadSettingKeys(frameKeys.keys, frameKeys.count, frameKeys.record, frameKeys.found);
    const SettingTable tables[FormKeyTableCount] = {TrimSettingTable(), frameKeys};
    ButtonCode inUse[kButtonRoleCount];
    TrimButtonsInUse(inUse);
    OpenForm(state.form, tables, inUse, AttachedSticks());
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
