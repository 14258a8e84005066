// Driving a modal dialog owned by the host's main window as a pilot does: find it by its caption,
// read its controls, type into a field, click a button or a check box, press Esc, Enter, Tab or
// Delete, and see it close, while a run opens it and paces the steps. One header for the tests
// and the script runner; the driver's rooms, each with one job:
//   dialog_controls   the open dialog and its controls as a pilot sees them, a control by name
//   dialog_actions    a click, a check box set, a field typed into
//   dialog_keys       a key through the dialog's own loop, from its thread or another
//   dialog_closing    a closing waited for, or forced on a dialog left open
//   dialog_run        the command that opens the dialog, and the steps at their pace
#pragma once
#include "dialog_actions.h"
#include "dialog_closing.h"
#include "dialog_controls.h"
#include "dialog_keys.h"
#include "dialog_run.h"
