/*
 * Implements the script's dialog block and the commands that act inside it. IsDialogBlockStart and
 * DialogBlockEnd let the script runner find a block's lines. RunDialogBlock then checks the header
 * and end line and wraps each body line as a step that runs it through RunScriptLine, with
 * script.dialog set to the open dialog. It hands the steps to the dialog driver. The in-block
 * commands reach the dialog only through script.dialog, which is set just for the length of one
 * step, so they refuse outside a block.
 */
#include "dialog_commands.h"

#include <stdio.h>
#include <stdlib.h>

#include "dialog_driver.h"
#include "host_dialog.h"
#include "script.h"
#include "timeline.h"

namespace {

// The first word of the line as the stream's >> reads it, so indented block lines are still
// recognised; empty for a blank line.
std::string FirstWord(const std::string& line)
{
    Words words(line);
    std::string word;
    words >> word;
    return word;
}

// The dialog the block drives, or null with a line saying that the command needs one.
HWND OpenDialog(const Script& script, const std::string& command)
{
    // The line is printed here, so callers return false with no message of their own.
    if (!script.dialog)
        fprintf(stderr, "standin: %s: only inside a dialog block (dialog <command id> ... end-dialog)\n",
                command.c_str());
    return script.dialog;
}

// A control's name: one word (an id, or a text without blanks), or a text in double quotes.
bool ReadControlName(Words& words, std::string* name)
{
    // Leading blanks are skipped so that peek sees the name's first character: with the words
    // `"Save as" x` the name is Save as.
    words >> std::ws;
    if (words.peek() != '"')
        return static_cast<bool>(words >> *name);
    words.get();
    // The opening quote is consumed first; getline then consumes the closing quote too, and with
    // no closing quote it takes the rest of the line.
    return static_cast<bool>(std::getline(words, *name, '"'));
}

// Prints the reason and returns false, so that a command can end with return Refused(...).
bool Refused(const std::string& command, const std::string& error)
{
    fprintf(stderr, "standin: %s: %s\n", command.c_str(), error.c_str());
    return false;
}

// Strips one pair of surrounding quotes only; a lone `"` is kept, since the size must be at least
// 2.
std::string Unquoted(const std::string& text)
{
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace

bool IsDialogBlockStart(const std::string& line)
{
    return FirstWord(line) == "dialog";
}

size_t DialogBlockEnd(const std::vector<std::string>& lines, size_t start)
{
    // The search starts after the header and takes the first end-dialog, so a nested header inside
    // is not paired with its own end.
    for (size_t i = start + 1; i < lines.size(); ++i) {
        if (FirstWord(lines[i]) == "end-dialog")
            return i;
    }
    return lines.size();
}

bool RunDialogBlock(Script& script, const std::string& header, const std::vector<std::string>& body,
                    const std::string& end)
{
    Words words(header);
    std::string name;
    unsigned command = 0;
    // The header's first word ("dialog" itself) goes into name; the command id must read as an
    // unsigned number, or the block is refused.
    if (!(words >> name >> command))
        return Refused("dialog", "usage: dialog <command id> [caption]");
    // The caption is the rest of the header, so it may hold blanks; one pair of quotes around it
    // is dropped.
    std::string caption = Unquoted(Rest(words));
    standin::DialogRunOptions options;
    options.caption = caption;
    Words endWords(end);
    std::string endName, bound;
    // The end line's second word is the optional close bound; without it the driver's default
    // stays in options.
    endWords >> endName >> bound;
    if (!bound.empty()) {
        char* after = nullptr;
        unsigned long milliseconds = strtoul(bound.c_str(), &after, 10);
        // after pointing at any leftover text refuses "250ms". Zero is refused, and "-5" is
        // refused because strtoul wraps it to a value above 600000.
        if (*after || milliseconds == 0 || milliseconds > 600000)
            return Refused("end-dialog", "not a time in milliseconds (1 to 600000): " + bound);
        options.closeWithinMs = static_cast<DWORD>(milliseconds);
    }
    // Checked before the command is sent, so a refused block opens no dialog.
    for (const std::string& line : body) {
        if (IsDialogBlockStart(line))
            return Refused("dialog", "a dialog block holds no other dialog block: " + line);
    }
    if (!standin::MainWindow())
        return Refused("dialog", "no window to send the command to (start or window first)");
    // The header line is logged as the input that opened the dialog.
    if (script.timeline)
        TimelineInput(script, header);

    // The lines as steps, each run as it runs outside, with the dialog to act on; the first says
    // that the dialog is open.
    bool announced = false;
    // Prints the open line once, at the first step, with the caption as the dialog itself reports
    // it.
    auto announce = [&announced, command](HWND dialog) {
        if (!announced)
            printf("dialog %u: \"%s\" open\n", command, standin::WindowCaption(dialog).c_str());
        announced = true;
    };
    std::vector<standin::DialogStep> steps;
    for (const std::string& line : body) {
        size_t first = line.find_first_not_of(" \t");
        // Blank and '#' lines become no step, so a body of only comments gives zero steps.
        if (first == std::string::npos || line[first] == '#')
            continue;
        // script and announce are captured by reference; that is valid because RunDialogCommand
        // runs every step before this function returns.
        steps.push_back([&script, &announce, line, first](HWND dialog, std::string* error) {
            announce(dialog);
            script.dialog = dialog;
            bool ran = RunScriptLine(script, line);
            // Cleared after each line, so an in-block command can reach the dialog only while its
            // own step runs.
            script.dialog = nullptr;
            if (!ran)
                *error = "the line failed: " + line.substr(first);
            return ran;
        });
    }
    standin::DialogRun run = standin::RunDialogCommand(command, steps, options);
    // With no step run (an empty body), the open line still comes from the driver's own record of
    // the caption.
    if (run.opened && !announced)
        printf("dialog %u: \"%s\" open\n", command, run.caption.c_str());
    if (!run.Succeeded()) {
        // The caption is quoted in the message only when the header gave one.
        fprintf(stderr, "standin: dialog %u%s: %s\n", command,
                caption.empty() ? "" : (" \"" + caption + "\"").c_str(), run.failure.c_str());
        return false;
    }
    printf("dialog %u: \"%s\" closed\n", command, run.caption.c_str());
    return true;
}

// A bare dialog line reaching the command table is refused, since only RunDialogBlock runs blocks.
bool DialogCommand(Script&, const std::string&, Words&)
{
    return Refused("dialog", "a block: its lines follow it up to end-dialog");
}

bool EndDialogCommand(Script&, const std::string&, Words&)
{
    return Refused("end-dialog", "no dialog block to end");
}

bool ControlsCommand(Script& script, const std::string& command, Words&)
{
    HWND dialog = OpenDialog(script, command);
    if (!dialog)
        return false;
    printf("dialog \"%s\":\n%s", standin::WindowCaption(dialog).c_str(),
           standin::DescribeDialog(dialog).c_str());
    return true;
}

bool TextCommand(Script& script, const std::string& command, Words& words)
{
    HWND dialog = OpenDialog(script, command);
    std::string name, text, error;
    // OpenDialog has already printed why when there is no dialog; a missing name fails with no
    // message here.
    if (!dialog || !ReadControlName(words, &name))
        return false;
    if (!standin::ReadControlText(dialog, name, &text, &error))
        return Refused(command, error);
    printf("text %s: \"%s\"\n", name.c_str(), text.c_str());
    return true;
}

bool FieldCommand(Script& script, const std::string& command, Words& words)
{
    HWND dialog = OpenDialog(script, command);
    std::string name, error;
    if (!dialog || !ReadControlName(words, &name))
        return false;
    // Everything after the name, blanks included, is the field's new text.
    if (!standin::SetField(dialog, name, Rest(words), &error))
        return Refused(command, error);
    return true;
}

bool ClickCommand(Script& script, const std::string& command, Words& words)
{
    HWND dialog = OpenDialog(script, command);
    std::string name, error;
    if (!dialog || !ReadControlName(words, &name))
        return false;
    if (!standin::Click(dialog, name, &error))
        return Refused(command, error);
    return true;
}

bool CheckCommand(Script& script, const std::string& command, Words& words)
{
    HWND dialog = OpenDialog(script, command);
    std::string name, state, error;
    // The state word must be exactly "on" or "off"; anything else fails without a message.
    if (!dialog || !ReadControlName(words, &name) || !(words >> state) ||
        (state != "on" && state != "off"))
        return false;
    if (!standin::SetCheck(dialog, name, state == "on", &error))
        return Refused(command, error);
    return true;
}

bool PressCommand(Script& script, const std::string& command, Words& words)
{
    HWND dialog = OpenDialog(script, command);
    std::string name, error;
    standin::DialogKey key;
    // The key name is one plain word, read without the quoting rules of control names.
    if (!dialog || !(words >> name))
        return false;
    if (!standin::ParseDialogKey(name, &key))
        return Refused(command, "no key " + name + " (esc, enter, tab, delete)");
    if (!standin::PressKey(dialog, key, &error))
        return Refused(command, error);
    return true;
}

bool ForegroundCommand(Script&, const std::string& command, Words& words)
{
    std::string which;
    words >> which;
    // With no argument, this only prints the foreground window; "main" or "other" first bring that
    // window forward, and any other word fails.
    if (!which.empty()) {
        if (which != "main" && which != "other")
            return false;
        if (!standin::BringToFront(which == "main" ? standin::FrontWindow::Main
                                                   : standin::FrontWindow::Other))
            return Refused(command, "the " + which + " window did not come to the front: " +
                                        standin::DescribeForeground() + " is there");
    }
    printf("foreground: %s\n", standin::DescribeForeground().c_str());
    return true;
}

bool HostSettingsCommand(Script&, const std::string&, Words&)
{
    std::string closings;
    // Each recorded result reads "OK" for IDOK and "Cancel" for anything else: {IDOK, IDCANCEL}
    // gives "OK, Cancel".
    for (INT_PTR result : standin::Recorded().hostDialogResults)
        closings += std::string(closings.empty() ? "" : ", ") + (result == IDOK ? "OK" : "Cancel");
    printf("host settings: %s; its dialog closed with: %s\n",
           standin::HostSettingsSummary(standin::CurrentHostSettings()).c_str(),
           closings.empty() ? "(not opened)" : closings.c_str());
    return true;
}
