// The script commands of a modal dialog and of the foreground. A block
//
//   dialog <command id> [caption]
//     ...lines...
//   end-dialog
//
// sends the command to the main window and runs its lines one at a time inside the modal dialog
// it opens (the dialog driver's run on the host's thread, support/dialog_driver.h): the commands
// below act on that dialog, and every other command (tick, button, screenshot, ...) runs as it
// does outside, so the module's ticks go on while the dialog is open. The block fails the script
// when no dialog opens, when a line fails, when the dialog closes before its last line and when
// it is still open 5 s after it (end-dialog <ms>: that long; it is cancelled then).
#pragma once
#include <string>
#include <vector>

#include "script_state.h"

// Whether the line begins a dialog block; the index of its end-dialog line (lines.size() when
// there is none).
bool IsDialogBlockStart(const std::string& line);
size_t DialogBlockEnd(const std::vector<std::string>& lines, size_t start);
// Runs the block of these lines: header (dialog ...), body and end (end-dialog ...); false, with
// the reason printed, when it failed.
bool RunDialogBlock(Script& script, const std::string& header, const std::vector<std::string>& body,
                    const std::string& end);

// The rows of the command table: dialog and end-dialog alone (only RunDialogBlock runs them as a
// block), and the commands inside a block.
bool DialogCommand(Script& script, const std::string& command, Words& words);
bool EndDialogCommand(Script& script, const std::string& command, Words& words);
bool ControlsCommand(Script& script, const std::string& command, Words& words);
bool TextCommand(Script& script, const std::string& command, Words& words);
bool FieldCommand(Script& script, const std::string& command, Words& words);
bool ClickCommand(Script& script, const std::string& command, Words& words);
bool CheckCommand(Script& script, const std::string& command, Words& words);
bool PressCommand(Script& script, const std::string& command, Words& words);
// The foreground window, and the host's own settings dialog's settings.
bool ForegroundCommand(Script& script, const std::string& command, Words& words);
bool HostSettingsCommand(Script& script, const std::string& command, Words& words);
