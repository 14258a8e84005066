// The stand-in host's script runner: one command per line; lines beginning with '#' are comments.
// The commands are one table (script.cpp): name, arguments, one line of help and the handler; the
// usage that standin prints and the README's command table come from it. The handlers are in one
// file per family: module life, simulator, joysticks, inspection (and the timeline's own).
#pragma once
#include <stdio.h>

#include <string>
#include <vector>

#include "script_state.h"

// Exit codes: 0 when every command ran, 1 when one failed (the run stops there).
int RunScriptFile(Script& script, const std::string& path);
int RunScriptLines(Script& script, const std::vector<std::string>& lines);
// One line; false when the command failed or is unknown (then the commands are printed).
bool RunScriptLine(Script& script, const std::string& line);

// The script commands, one a line with their arguments and help.
void PrintScriptCommands(FILE* out);
// The same as the rows of a Markdown table (| `name arguments` | help |), as README.md has them.
void PrintScriptCommandsMarkdown(FILE* out);
