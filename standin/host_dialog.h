// The host's own settings dialog (Options > Settings..., command kHostSettingsCommand): a modal
// dialog owned by the main window, from the template in the program's resources
// (host_dialog.rc, which every program linking the host gets), as a simulator has one. It takes
// the foreground from the main window while it is open, so a module's foreground devices stop
// reading, and the WM_COMMAND that opens it returns when it closes.
//
// Its controls: "Pilot &name:" and its field, the check boxes "&Realistic trim" and "Show &frame
// rate" (disabled), a line of text ("Pilot Ada, realistic trim on") that Apply fills, "&Apply",
// OK (the default button) and Cancel. OK and Apply keep what the controls show; Cancel, Esc and
// the close box keep nothing.
#pragma once
#include <windows.h>

#include <string>

#include "host_dialog_ids.h"

namespace standin {

constexpr char kHostDialogCaption[] = "Simulator Settings";

// What the dialog shows and keeps; one set per process, at its defaults until changed.
struct HostSettings {
    std::string pilotName = "Pilot";
    bool realisticTrim = true;
    bool frameRate = false;
};
HostSettings& CurrentHostSettings();
void ResetHostSettings();
// The dialog's line of text for these settings: "Pilot Ada, realistic trim on".
std::string HostSettingsSummary(const HostSettings& settings);

// Opens the dialog over the main window and returns when it has closed: IDOK or IDCANCEL, or -1
// when it could not be opened (traced). Each closing is recorded (Records::hostDialogResults).
INT_PTR RunHostSettingsDialog();

}  // namespace standin
