// The settings dialog (Modules > Varimond > Settings...): a modal dialog from the module's resources,
// owned by the host's main window, that shows the settings in use and writes only values that are
// right. The trim goes on while it is open; its joysticks are read through the dialog's window
// then, since DirectInput reads a stick only while its window is in front.
#pragma once
#include <windows.h>

#include <stdint.h>

#include "../base/setting_keys.h"
#include "../trim/trim_machine.h"

constexpr int32_t CmdSettings = 44450;
// The dialog's entries in the menu table: Settings...
constexpr int kSettingsMenuEntryCount = 1;

// Registers the menu entry, after the trim's.
void RegisterSettingsMenuEntry();

// How the dialog ended: with values put in use (the frame logs the settings in use then), or not.
enum class SettingsDialogEnd { Applied, NothingChanged, NotOpened };

// Opens the dialog and returns when it closes. instance: the module's (its resources); owner: the
// host's main window; frameKeys: the frame's keys it shows (FormFrameKey), with a record of their
// table's and a found entry each to read them into and write them from (not the frame's own: their
// values are the settings file's, used from the next start); aircraft: the one the host flies.
SettingsDialogEnd RunSettingsDialog(HINSTANCE instance, HWND owner, const SettingTable& frameKeys,
                                    const AircraftInUse& aircraft);
bool SettingsDialogOpen();
// The module stops while the dialog is open: it ends at once with nothing written, and forgets
// the trim and the joysticks, which stop with the module.
void EndSettingsDialogForStop();
