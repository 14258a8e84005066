/*
 * Runs the modal settings dialog over the one process-wide HostSettings. WM_INITDIALOG fills the
 * controls from settings. Apply and OK copy what the controls show back into settings, and Apply
 * also refreshes the summary line. Cancel leaves settings as they were. RunHostSettingsDialog
 * opens the dialog owned by MainWindow() and records each closing that succeeded.
 */
#include "host_dialog.h"

#include "records.h"
#include "window.h"

namespace standin {
namespace {

HostSettings settings;

std::string FieldText(HWND dialog, int id)
{
    // A 256-byte buffer: a longer pilot name comes back cut to 255 characters.
    char text[256] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// What the controls show now, as settings.
HostSettings ShownSettings(HWND dialog)
{
    HostSettings shown;
    shown.pilotName = FieldText(dialog, IDC_HOST_PILOT_NAME);
    shown.realisticTrim = IsDlgButtonChecked(dialog, IDC_HOST_REALISTIC_TRIM) == BST_CHECKED;
    // Read back as shown, even though the box is disabled, so it keeps the value WM_INITDIALOG
    // set.
    shown.frameRate = IsDlgButtonChecked(dialog, IDC_HOST_FRAME_RATE) == BST_CHECKED;
    return shown;
}

void ShowSummary(HWND dialog, const HostSettings& shown)
{
    if (!SetDlgItemTextA(dialog, IDC_HOST_SUMMARY, HostSettingsSummary(shown).c_str()))
        Trace("host settings dialog: SetDlgItemTextA failed with error %lu", GetLastError());
}

// Over the middle of the main window, as a simulator puts its dialogs: a picture of the window
// holds it whole.
void CentreOverOwner(HWND dialog)
{
    RECT owner, own;
    HWND main = GetWindow(dialog, GW_OWNER);
    // Without an owner or its rectangles, the dialog stays where its template puts it.
    if (!main || !GetWindowRect(main, &owner) || !GetWindowRect(dialog, &own))
        return;
    int width = own.right - own.left, height = own.bottom - own.top;
    // An owner spanning 100 to 900 and a dialog 300 wide give x = (100 + 900 - 300) / 2 = 350.
    int x = (owner.left + owner.right - width) / 2, y = (owner.top + owner.bottom - height) / 2;
    if (!SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
        Trace("host settings dialog: SetWindowPos failed with error %lu", GetLastError());
}

INT_PTR CALLBACK HostDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CentreOverOwner(dialog);
        SetDlgItemTextA(dialog, IDC_HOST_PILOT_NAME, settings.pilotName.c_str());
        CheckDlgButton(dialog, IDC_HOST_REALISTIC_TRIM, settings.realisticTrim ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(dialog, IDC_HOST_FRAME_RATE, settings.frameRate ? BST_CHECKED : BST_UNCHECKED);
        ShowSummary(dialog, settings);
        return TRUE;    // the focus to the first control that takes it: the field
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_HOST_APPLY:
            settings = ShownSettings(dialog);
            ShowSummary(dialog, settings);
            return TRUE;
        case IDOK:
            settings = ShownSettings(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:    // Cancel, Esc and the close box
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        // Other commands fall through to FALSE, leaving them to the dialog manager's default
        // handling.
        break;
    }
    return FALSE;
}

}  // namespace

HostSettings& CurrentHostSettings()
{
    return settings;
}

void ResetHostSettings()
{
    settings = HostSettings();
}

std::string HostSettingsSummary(const HostSettings& shown)
{
    // Frame rate is not part of the line.
    return "Pilot " + shown.pilotName + ", realistic trim " + (shown.realisticTrim ? "on" : "off");
}

INT_PTR RunHostSettingsDialog()
{
    Trace("host settings dialog opens");
    INT_PTR result = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_HOST_SETTINGS),
                                     MainWindow(), HostDialogProc, 0);
    if (result == -1 || result == 0) {
        // 0: no owner window; -1: no template in this program's resources, or no window.
        Trace("host settings dialog: DialogBoxParamA failed with error %lu", GetLastError());
        return -1;
    }
    // Only a dialog that opened and closed is recorded; a failure to open returns -1 before this
    // point.
    Recorded().hostDialogResults.push_back(result);
    // Any result other than IDOK is traced as Cancel.
    Trace("host settings dialog closed with %s, %s", result == IDOK ? "OK" : "Cancel",
          HostSettingsSummary(settings).c_str());
    return result;
}

}  // namespace standin
