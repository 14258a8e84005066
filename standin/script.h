// The stand-in host's script: one command per line; lines beginning with '#' are comments. The
// commands are one table (script.cpp): name, arguments, one line of help and the handler; the
// usage that standin prints and the README's command table come from it.
#pragma once
#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

// What a script run keeps between its commands.
struct Script {
    std::string modulePath;    // the module that start, stop, log and settings mean
    bool allModules = false;   // folder mode: start and stop mean every module of "modules"
    // The timeline: one line per tick (elevator, trim, what was sent) and per input, and a CSV
    // row per tick for plotting, whose last column holds the inputs since the tick before.
    bool timeline = false;
    FILE* timelineCsv = nullptr;
    std::string inputsSinceTick;    // script lines, "; " between them
    int tickNumber = 0;
    double secondsPerTick = 0.05;
};

// Exit codes: 0 when every command ran, 1 when one failed (the run stops there).
int RunScriptFile(Script& script, const std::string& path);
int RunScriptLines(Script& script, const std::vector<std::string>& lines);
// One line; false when the command failed or is unknown (then the commands are printed).
bool RunScriptLine(Script& script, const std::string& line);

// The script commands, one a line with their arguments and help.
void PrintScriptCommands(FILE* out);
// The same as the rows of a Markdown table (| `name arguments` | help |), as README.md has them.
void PrintScriptCommandsMarkdown(FILE* out);

// One item of a menu as USER32 reports it.
struct MenuItemSeen {
    std::string text;
    unsigned id;
    HMENU popup;    // null for a plain item
    bool checked;
};
std::vector<MenuItemSeen> MenuItems(HMENU menu);

// The menu bar of a window as indented text, one item a line, "[x]" for a check mark.
std::string DescribeMenu(HMENU menu, int depth = 0);
