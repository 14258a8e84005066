#include "script.h"

#include <fstream>

#include "dialog_commands.h"
#include "inspection_commands.h"
#include "joystick_commands.h"
#include "module_life_commands.h"
#include "simulator_commands.h"
#include "timeline.h"

namespace {

// Takes no arguments and cannot fail; the list goes to stdout here, while an unknown command
// prints it to stderr.
bool HelpCommand(Script&, const std::string&, Words&)
{
    PrintScriptCommands(stdout);
    return true;
}

// One row of the table; one handler may sit in several rows, and it tells them apart by the name
// it is passed.
struct ScriptCommand {
    const char* name;
    const char* arguments;    // as the usage shows them; "" for none
    const char* help;         // one line
    CommandHandler handler;
    // When true, RunScriptLine calls the handler directly even on the timeline. "tick" then prints
    // a line per tick through ScriptTick rather than the echoed line with its caused records.
    bool ownTimeline;         // on the timeline, prints its own lines (else: the line and what it caused)
};

// The order here is the order of the usage and of the Markdown rows. FindCommand takes the first
// row whose name matches, so a second row with the same name would never run.
const ScriptCommand kCommands[] = {
    {"start", "", "load and start the module (folder mode: every module, started in load order)",
     LoadCommand, false},
    {"stop", "", "stop the module and unload it (folder mode: each in the unload order)",
     StopCommand, false},
    {"load", "", "load the module: its ImportTable filled, Linkage read (folder mode: every module)",
     LoadCommand, false},
    {"init", "", "call the module's InitModule (folder mode: each not started, in load order)",
     InitCommand, false},
    {"deinit", "", "call the module's DeinitModule (folder mode: each started, in the unload order)",
     DeinitCommand, false},
    {"unload", "", "unload the module (folder mode: each, in the unload order)", UnloadCommand, false},
    {"unload-order", "load|reverse", "the order in which stop, deinit and unload take the modules",
     UnloadOrderCommand, false},
    {"modules", "", "print the modules loaded, in load order, and the unload order", ModulesCommand,
     false},
    {"neighbour", "", "print the counts of every neighbour module loaded", NeighbourCommand, false},
    {"neighbour-fpu", "<word>|d3d|default|off",
     "every neighbour loaded leaves this FPU control word at each return to the host",
     NeighbourFpuCommand, false},
    {"fpu", "<word>|d3d|default",
     "set the thread's FPU control word (hexadecimal) and keep it for every call into a module",
     FpuCommand, false},
    {"fpu-record", "",
     "print the control word, every call that returned with another, and the word each host "
     "service found",
     FpuRecordCommand, false},
    {"service-fpu", "<word>|d3d|default|off",
     "every host service leaves this FPU control word when it returns to the module",
     ServiceFpuCommand, false},
    {"window", "", "create the simulator window (class FS98MAIN) without a module", WindowCommand, false},
    {"no-window", "", "a window of another class in its place, which the module cannot find",
     NoWindowCommand, false},
    {"linkage", "", "print the version word the module has in Linkage", LinkageCommand, false},
    {"make-aircraft", "<folder> <air limit deg> <cfg limit deg|-> <title>",
     "write a sample .air named after the folder and an aircraft.cfg whose sim= names it",
     MakeAircraftCommand, false},
    {"aircraft", "<folder> <air path without .air> <host limit deg> <title>",
     "the aircraft-loaded notification", AircraftCommand, false},
    {"key", "trim-up|trim-down|<event>", "a key event through the notification chain", KeyCommand, false},
    {"tick", "[n]", "WM_TIMER, n times (on the timeline: a line each)", TickCommand, true},
    {"elevator-ramp", "<from deg> <to deg> <ticks>", "move the elevator in equal steps, a tick after each",
     ElevatorRampCommand, true},
    {"timeline", "<file.csv> [ms per tick]",
     "from now on a line per tick and per input, and a CSV row per tick", TimelineCommand, false},
    {"wheel", "<delta> [keys]", "WM_MOUSEWHEEL with a message time of its own", WheelCommand, false},
    {"command", "<id>", "WM_COMMAND", CommandCommand, false},
    {"keydown", "<vk>", "WM_KEYDOWN", KeydownCommand, false},
    {"paint", "", "WM_NCPAINT", PaintCommand, false},
    {"message", "<msg> <w> <l>", "any window message", MessageCommand, false},
    {"elevator", "<deg>", "set variable 782, the elevator deflection", DeflectionCommand, false},
    {"trim", "<deg>", "set variable 783, the trim deflection", DeflectionCommand, false},
    {"inhibit", "0|1", "set variable 103, trim inhibited", InhibitCommand, false},
    {"run", "<ms>", "the real message loop for a while (timers, posted messages)", RunCommand, false},
    {"menu", "", "print the menu bar", MenuCommand, false},
    {"replace-menu-bar", "", "give the window a fresh host menu bar", ReplaceMenuBarCommand, false},
    {"log", "[module name]", "print the module's log file (folder mode: every module's there is)",
     LogCommand, false},
    {"settings", "[module name]",
     "print the module's settings file (folder mode: every module's there is)", SettingsCommand,
     false},
    {"write", "<file> <text>", "write a file (\\n in the text is a CR LF)", WriteCommand, false},
    {"screenshot", "<file.bmp> [keys]",
     "a picture of the window and the windows it owns (an open dialog); keys: with the popup of "
     "the first key's mnemonic and its first submenu open, then in the last popup open the popup "
     "of each further key's",
     ScreenshotCommand, false},
    {"foreground", "[main|other]",
     "bring the main window or the host's other window to the front; print the foreground window",
     ForegroundCommand, false},
    {"dialog", "<command id> [caption]",
     "WM_COMMAND id, then the lines up to end-dialog run one at a time inside the modal dialog "
     "it opens (with this caption)",
     DialogCommand, false},
    {"end-dialog", "[ms]",
     "ends a dialog block; the dialog must close within ms (5000) of its last line, else it is "
     "cancelled and the script fails",
     EndDialogCommand, false},
    {"controls", "", "in a dialog block: print the dialog's controls (id, kind, text, check, "
                     "disabled, focus)",
     ControlsCommand, false},
    {"text", "<control>", "in a dialog block: print a control's text (a static's line)",
     TextCommand, false},
    {"field", "<control> <text>",
     "in a dialog block: type the text into an edit field (control: its id, its text or its "
     "label's, \"quoted\" with blanks)",
     FieldCommand, false},
    {"click", "<control>", "in a dialog block: click a button or a check box", ClickCommand, false},
    {"check", "<control> on|off", "in a dialog block: click a check box until it is on or off",
     CheckCommand, false},
    {"press", "esc|enter|tab|delete",
     "in a dialog block: a key to the control with the focus, through the dialog's loop",
     PressCommand, false},
    {"host-settings", "", "print the settings of the host's own dialog (command 401) and how it closed",
     HostSettingsCommand, false},
    {"joystick", "<name>",
     "attach a joystick, next in the enumeration order (before start; names up to 260 characters)",
     JoystickCommand, false},
    {"button", "<joystick> <button> down|up", "a button's byte, 0x80 or 0, as the next read sees it",
     ButtonCommand, false},
    {"hat", "<joystick> <hat> <position>|centred",
     "a hat's position as the next read sees it: hat 0 to 3, position in hundredths of a degree "
     "clockwise from up (0 to 35999)",
     HatCommand, false},
    {"hat-count", "<joystick> <count>",
     "how many hats GetCapabilities says the joystick has, 0 to 4 (0 when attached)",
     HatCountCommand, false},
    {"joystick-fail", "<joystick|-> <call> [on|off]",
     "make a DirectInput call fail (DIERR_GENERIC): - with DirectInputCreate or EnumDevices; a "
     "joystick with CreateDevice, SetDataFormat, SetCooperativeLevel, GetCapabilities, Acquire or "
     "GetDeviceState",
     JoystickFailCommand, false},
    {"plugged", "[<joystick>...]",
     "only these joysticks are plugged in, enumerated in this order (the next start sees them so); "
     "the others' reads fail",
     PluggedCommand, false},
    {"unacquire", "<joystick>",
     "DirectInput takes the joystick's acquisition away: reads fail until an Acquire",
     UnacquireCommand, false},
    {"enum-ignores-stop", "[0|1]", "the enumeration goes on after the callback answered DIENUM_STOP",
     EnumIgnoresStopCommand, false},
    {"dinput-calls", "", "print the DirectInput calls since the last dinput-calls",
     DinputCallsCommand, false},
    {"dinput-live", "", "print the DirectInput objects still holding references", DinputLiveCommand,
     false},
    {"dinput", "", "print which dinput.dll the process has", DinputCommand, false},
    {"echo", "<text>", "print the text", EchoCommand, true},
    {"help", "", "print these commands", HelpCommand, false},
};

// Linear search with an exact, case-sensitive match: "Tick" finds nothing, and the caller then
// reports an unknown command.
const ScriptCommand* FindCommand(const std::string& name)
{
    for (const ScriptCommand& command : kCommands) {
        if (name == command.name)
            return &command;
    }
    return nullptr;
}

// The name, plus a blank and the arguments when there are any: "tick" gives "tick [n]", while
// "help" stays "help".
std::string Synopsis(const ScriptCommand& command)
{
    std::string synopsis = command.name;
    // An empty arguments text has a terminating zero as its first character, so no trailing blank
    // is added.
    if (command.arguments[0])
        synopsis += std::string(" ") + command.arguments;
    return synopsis;
}

// Markdown table cells: a '|' of the text would end the cell.
std::string MarkdownCell(const std::string& text)
{
    std::string cell;
    for (char c : text) {
        // Each '|' gets a backslash before it: "load|reverse" becomes "load\|reverse", so the row
        // keeps its two cells.
        if (c == '|')
            cell += '\\';
        cell += c;
    }
    return cell;
}

}  // namespace

// The synopsis is padded to 44 columns so the help texts line up. A longer synopsis, such as
// make-aircraft's, is not cut; its help simply follows after one blank.
void PrintScriptCommands(FILE* out)
{
    fprintf(out, "script commands, one a line (a line beginning with # is a comment):\n");
    for (const ScriptCommand& command : kCommands)
        fprintf(out, "  %-44s %s\n", Synopsis(command).c_str(), command.help);
}

// Only the rows are printed, with no header or separator row; each synopsis sits in backticks.
void PrintScriptCommandsMarkdown(FILE* out)
{
    for (const ScriptCommand& command : kCommands)
        fprintf(out, "| `%s` | %s |\n", MarkdownCell(Synopsis(command)).c_str(),
                MarkdownCell(command.help).c_str());
}

// Every line is read before any runs, because a dialog block must find its end-dialog ahead. An
// unreadable file returns 1 without running anything.
int RunScriptFile(Script& script, const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        fprintf(stderr, "standin: cannot read script %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return RunScriptLines(script, lines);
}

int RunScriptLines(Script& script, const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (IsDialogBlockStart(line)) {
            // The block's lines run inside the dialog, up to its end-dialog.
            size_t end = DialogBlockEnd(lines, i);
            // The code treats lines.size() as "no end-dialog found", and the whole run fails
            // before any line of the block runs.
            if (end == lines.size()) {
                fprintf(stderr, "standin: %s: no end-dialog after it\n", line.c_str());
                return 1;
            }
            // The body holds only the lines between the two. With the dialog line at 3 and
            // end-dialog at 7, it holds 4 to 6; end-dialog's own line is passed apart so its wait
            // can be read.
            std::vector<std::string> body(lines.begin() + static_cast<long>(i) + 1,
                                          lines.begin() + static_cast<long>(end));
            if (!RunDialogBlock(script, line, body, lines[end])) {
                fprintf(stderr, "standin: failed: %s ... end-dialog\n", line.c_str());
                return 1;
            }
            // The loop's increment then steps past end-dialog, so it is never run as an ordinary
            // line.
            i = end;
            continue;
        }
        // Blank and comment lines come here too and succeed without doing anything.
        if (!RunScriptLine(script, line)) {
            fprintf(stderr, "standin: failed: %s\n", line.c_str());
            return 1;
        }
    }
    return 0;
}

bool RunScriptLine(Script& script, const std::string& rawLine)
{
    // A line whose first word begins with '#' is a comment; '#' elsewhere is text ("Button #5").
    std::string line = rawLine;
    // Strips the CR of CR LF files and trailing blanks, so the last word a handler reads carries
    // neither; trailing tabs stay.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    // Leading blanks and tabs are skipped, so "  # note" is a comment while "echo Button #5" is
    // not.
    if (first == std::string::npos || line[first] == '#')
        return true;
    Words words(line);
    std::string name;
    // A line holding only other whitespace, such as a form feed, passes the test above but yields
    // no word; it also counts as done.
    if (!(words >> name))
        return true;
    const ScriptCommand* command = FindCommand(name);
    // An unknown command fails the line after listing every command on stderr, which stops the
    // run.
    if (!command) {
        fprintf(stderr, "standin: unknown command %s\n", name.c_str());
        PrintScriptCommands(stderr);
        return false;
    }
    // The stream is already past the name, so the handler reads only its arguments. The timeline
    // command itself takes this path, because timeline is still off when this is tested.
    if (!script.timeline || command->ownTimeline)
        return command->handler(script, name, words);
    // The counts are taken before the input is echoed. PrintNewRecords then lists exactly what
    // this handler caused, indented under its line, and does so whether the handler succeeded or
    // failed.
    RecordCounts before = CountRecords();
    TimelineInput(script, line);
    bool ok = command->handler(script, name, words);
    PrintNewRecords(before);
    return ok;
}
